#!/usr/bin/env bash
# Builds the web client into dist/ and the service into build/release.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
(cd "$here/client" && npm run --silent build)
cmake -S "$here/service" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSAREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build/release"
