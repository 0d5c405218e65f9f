#!/usr/bin/env bash
# Desktop tests: the test host in a real WebKitGTK window under Xvfb. Synthetic
# ROM images come from the fixture generator of the unit-test build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export TESSAREL_TEST_HOST_BIN="$here/build/release/tessarel_test_host"
export TESSAREL_FIXTURE_GEN_BIN="${TESSAREL_FIXTURE_GEN_BIN:-$here/build/test/tessarel_fixture_gen}"
node --test "$here/service/tests/desktop/"*.test.mjs
