#!/usr/bin/env bash
# Every renderer shader through glslangValidator as GLSL ES 3.00 and as GLSL 3.30 core.
# Usage: check_shaders.sh SHADER_EXPORT GLSLANG_VALIDATOR WORK_DIR
set -u
export_bin=$1
validator=$2
work=$3
rm -rf "$work"
"$export_bin" "$work" || exit 1
failures=0
for f in "$work"/*.vert "$work"/*.frag; do
  # The stage comes from the last extension; "-S" names it for names with two dots.
  stage=${f##*.}
  if ! out=$("$validator" -S "$stage" "$f" 2>&1); then
    echo "FAILED $(basename "$f"):"; printf '%s\n' "$out" | head -20
    failures=$((failures + 1))
  fi
done
echo "$(ls "$work" | wc -l) stages checked, $failures failed"
[ "$failures" -eq 0 ]
