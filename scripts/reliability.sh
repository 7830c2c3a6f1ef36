#!/usr/bin/env bash
# The reliability tests at full length: 200 runs of the game killed with SIGKILL (the suite runs
# 20), the odd stores, the process tests. `scripts/reliability.sh [RUNS] [BUILD_DIR]`.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200}"
build="${2:-build/release}"
[ -x "$build/tests/rh_tests" ] || bash scripts/build.sh release
RH_RELIABILITY_RUNS="$runs" "$build/tests/rh_tests" \
  --gtest_filter='KillDurability.*:OddStores.*:ProcessLifecycle.*' 2>/dev/null \
  | grep -v '^\[info\]'
