#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed game started by name from PATH in
# another folder must find its content under PREFIX/share/deepquad; a copied binary with content/
# beside it finds that one. Usage: install_test.sh BUILD_DIR WORK_DIR
set -u
build=$1
work=$2
rm -rf "$work" && mkdir -p "$work/elsewhere"
failures=0
fail() { echo "FAILED $*"; failures=$((failures + 1)); }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; exit 1; }
for f in bin/deepquad share/deepquad/content/scenes/scenes.json share/applications/deepquad.desktop \
         share/metainfo/io.github.deepquad.metainfo.xml share/icons/hicolor/48x48/apps/deepquad.png \
         share/icons/hicolor/512x512/apps/deepquad.png share/doc/deepquad/LICENSE share/doc/deepquad/copyright; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/io.github.deepquad.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    fail "metainfo: $(cat "$work/appstream.log")"
fi
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/deepquad.desktop" || fail "desktop entry"
fi

# Started by name from PATH, in a folder with no content near it.
(cd "$work/elsewhere" && PATH="$prefix/bin:$PATH" deepquad --headless --quiet --data-dir "$work/data1" \
  --scene Smoke --frames 10) || fail "installed deepquad exited $?"
grep -q "content $prefix/share/deepquad/content\$" "$work/data1/log.txt" ||
  fail "installed deepquad did not use its installed content: $(head -1 "$work/data1/log.txt")"

# A copy with content/ one folder above its binary (an unpacked archive).
mkdir -p "$work/loose/bin"
cp "$prefix/bin/deepquad" "$work/loose/bin/"
cp -r "$prefix/share/deepquad/content" "$work/loose/content"
(cd "$work/elsewhere" && "$work/loose/bin/deepquad" --headless --quiet --data-dir "$work/data2" --scene Smoke --frames 1) ||
  fail "loose copy exited $?"
grep -q "content $work/loose/content\$" "$work/data2/log.txt" || fail "loose copy: $(head -1 "$work/data2/log.txt")"

# The binary alone, far from any content: it must not read the source tree it was built from, and
# it says where it looked.
alone=$(mktemp -d)
cp "$prefix/bin/deepquad" "$alone/"
out=$(cd "$work/elsewhere" && "$alone/deepquad" --headless --quiet --data-dir "$work/data3" --frames 1 2>&1)
code=$?
rm -rf "$alone"
[ "$code" -eq 2 ] || fail "lone binary exited $code: $out"
printf '%s\n' "$out" | grep -qF "no content folder (scenes/scenes.json) in: $(dirname "$alone")/share/deepquad/content, $alone/content, " &&
  printf '%s\n' "$out" | grep -q " /content; give one with --content DIR\$" ||
  fail "lone binary's error: $out"

echo "$failures failed"
[ "$failures" -eq 0 ]
