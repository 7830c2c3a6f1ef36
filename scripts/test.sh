#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
cd build/release
ctest --output-on-failure --parallel "${RH_JOBS:-$(nproc)}" --timeout 600
