#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release >/dev/null
exec build/release/ridgehaul "$@"
