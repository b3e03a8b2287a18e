#!/usr/bin/env bash
# Builds the Debian package (no developer fallback to this source tree), unpacks it into a scratch
# root (or installs it with dpkg -i when asked: --install, as root on a throw-away machine) and runs
# the packaged game by name from PATH, from another folder. Prints the .deb's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}" --target deepquad
(cd build/dist && cpack -G DEB >/dev/null)
deb=$(ls -t build/dist/deepquad_*.deb | head -1)
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends):'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "${1:-}" = "--install" ]; then
  dpkg -i "$deb" >/dev/null
  bindir=/usr/bin
else
  dpkg-deb -x "$deb" "$scratch/root"
  bindir="$scratch/root/usr/bin"
fi
mkdir -p "$scratch/elsewhere"
(cd "$scratch/elsewhere" && PATH="$bindir:$PATH" SDL_AUDIODRIVER=dummy \
  deepquad --headless --quiet --data-dir "$scratch/data" --scene Smoke --frames 10)
grep -q "content $(dirname "$bindir")/share/deepquad/content\$" "$scratch/data/log.txt" || {
  echo "the packaged game did not use its packaged content:"; head -1 "$scratch/data/log.txt"; exit 1; }
PATH="$bindir:$PATH" deepquad --version
echo "$deb"
