#!/usr/bin/env bash
# Sets everything up and runs every test: service unit tests (ASan + UBSan),
# client unit tests, client end-to-end tests in headless Chromium, and the desktop tests under Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
jobs="$(nproc)"

echo "== client: type check, unit tests, build"
(cd "$here/client" && npx tsc -b && npx vitest run && npm run --silent build)

echo "== client: end-to-end tests (headless Chromium, stand-in game server)"
(cd "$here/client" && npm run --silent test:e2e)

echo "== service: unit tests (sanitizers)"
cmake -S "$here/service" -B "$here/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTESSAREL_SANITIZE=ON -DTESSAREL_BUILD_SHELL=OFF >/dev/null
cmake --build "$here/build/test" -j "$jobs"
(cd "$here/build/test" && ctest --output-on-failure)

echo "== service: benchmarks compile"
cmake -S "$here/service" -B "$here/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAREL_BUILD_BENCH=ON \
  -DTESSAREL_BUILD_TESTS=OFF -DTESSAREL_BUILD_SHELL=OFF >/dev/null
cmake --build "$here/build/bench" -j "$jobs"

echo "== service: desktop build"
cmake -S "$here/service" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSAREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build/release" -j "$jobs"

echo "== desktop tests (Xvfb)"
bash "$here/scripts/desktop-test.sh"
