#!/usr/bin/env bash
# Configures and builds one flavour: debug, release (default) or asan (AddressSanitizer and
# UndefinedBehaviorSanitizer). The build goes to build/<flavour>.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
case "$flavour" in
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DRH_SANITIZE=ON) ;;
  *) echo "usage: scripts/build.sh [debug|release|asan]" >&2; exit 2 ;;
esac

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "build/$flavour/CMakeCache.txt" ]; then
  cmake -S . -B "build/$flavour" "${generator[@]}" "${args[@]}" >/dev/null
fi
# RH_JOBS caps the parallel jobs (several builds sharing one machine).
cmake --build "build/$flavour" --parallel "${RH_JOBS:-$(nproc)}"
