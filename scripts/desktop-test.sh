#!/usr/bin/env bash
# Desktop tests: the test host in a real WebKitGTK window under Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TESSAREL_TEST_HOST_BIN="$here/build/release/tessarel_test_host"
node --test "$here/service/tests/desktop/"*.test.mjs
