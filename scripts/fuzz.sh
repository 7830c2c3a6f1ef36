#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each one from its seed corpus
# for a bounded time: `scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]` (default 20 s, all).
# New inputs found go to build/fuzz/corpus/<name>/, crashes to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build/fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRH_FUZZ=ON -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build build/fuzz --parallel "${RH_JOBS:-$(nproc)}" --target "${targets[@]}"

mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
failed=()
for t in "${targets[@]}"; do
  name="${t%_fuzz}"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $t for ${seconds} s"
  # Every target runs; a finding fails the script at the end.
  if ! build/fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build/fuzz/artifacts/"$name"- "$corpus" "fuzz/corpus/$name" \
    > "build/fuzz/$name.log" 2>&1; then
    failed+=("$t")
  fi
  tail -n 3 "build/fuzz/$name.log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in build/fuzz/artifacts/)" >&2
  exit 1
fi
