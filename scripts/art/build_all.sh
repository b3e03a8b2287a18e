#!/bin/sh
# Regenerates every model (.glb) and generated texture into content/, or into the folder given.
# Needs Debian's blender and python3-numpy; building the game does not.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
models=${1:-$root/content/models}
textures=${2:-$root/content/textures}
mkdir -p "$models" "$textures"
python3 "$here/textures.py" "$textures"
for script in "$here"/models/*.py; do
  blender -b --factory-startup -P "$script" -- "$models" >/dev/null 2>"$models/.log" || {
    cat "$models/.log" >&2; echo "failed: $script" >&2; exit 1; }
done
rm -f "$models/.log"
