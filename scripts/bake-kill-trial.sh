#!/usr/bin/env bash
# A longer kill trial of the parallel bake: kills a bake at random moments
# (TRIALS times, default 40) and checks that a valid lock never stands over an
# incomplete cache. Builds the unit tests first (without sanitizers, for speed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials="${TRIALS:-40}"
cmake -S "$here/service" -B "$here/build/kill-trial" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSAREL_BUILD_SHELL=OFF >/dev/null
cmake --build "$here/build/kill-trial" --target tessarel_tests -j "$(nproc)"
TESSAREL_KILL_TRIALS="$trials" "$here/build/kill-trial/tessarel_tests" \
  --gtest_filter='ParallelBake.AKilledBakeNeverLeavesAValidLockOverAnIncompleteCache'
