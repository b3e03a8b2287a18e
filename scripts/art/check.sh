#!/bin/sh
# Regenerates every model and generated texture into a temporary folder and lists the files that
# differ from the committed ones (or are missing on either side). Exit 1 when any differ.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/build_all.sh" "$tmp/models" "$tmp/textures"
status=0
for kind in models textures; do
  for f in "$tmp/$kind"/*; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$root/content/$kind/$name"; then
      echo "differs: content/$kind/$name"; status=1
    fi
  done
done
for f in "$root"/content/models/*.glb; do
  [ -e "$f" ] || continue
  [ -e "$tmp/models/$(basename "$f")" ] || { echo "not made by any script: content/models/$(basename "$f")"; status=1; }
done
[ $status -eq 0 ] && echo "all models and generated textures match"
exit $status
