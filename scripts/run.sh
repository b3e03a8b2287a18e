#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target deepquad
# With no arguments: the headless host on the start scene for ten seconds of game time.
[ $# -eq 0 ] && set -- --headless --frames 600
exec ./build/release/app/deepquad "$@"
