#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and opens its window on the start scene.
# Extra arguments go to the game (--scene NAME, --resolution WxH, --fullscreen, --headless, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target deepquad
exec ./build/release/app/deepquad "$@"
