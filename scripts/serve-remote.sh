#!/usr/bin/env bash
# Serves a sample remote folder on 127.0.0.1 (the configuration document with a menu advert,
# three games to offer and an exit page, their pictures) so the whole launch flow can be tried:
#
#   scripts/serve-remote.sh [PORT] &
#   build/release/ridgehaul --config-url http://127.0.0.1:PORT/config.xml
#
# PORT defaults to 8089. The document is tools/remote-sample/config.xml; the pictures are drawn
# when the server starts. Nothing listens beyond the loopback address.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8089}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build/release --parallel "${RH_JOBS:-$(nproc)}" --target ridgehaul-remote-sample \
  >/dev/null
exec build/release/tools/ridgehaul-remote-sample --port "$port"
