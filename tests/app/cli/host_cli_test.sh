#!/usr/bin/env bash
# The host's exit codes and output lines, as QA scripts rely on them.
# Usage: host_cli_test.sh DEEPQUAD_BINARY WORK_DIR
set -u
bin=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
failures=0
passes=0

check() {  # name, expected exit code, expected output regex (stdout+stderr), command...
  local name=$1 want=$2 pattern=$3
  shift 3
  local out code
  out=$("$@" 2>&1)
  code=$?
  if [ "$code" -ne "$want" ]; then
    echo "FAILED $name: exit $code, wanted $want"; echo "$out" | head -20; failures=$((failures + 1)); return
  fi
  if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
    echo "FAILED $name: output does not match /$pattern/"; echo "$out" | head -20; failures=$((failures + 1)); return
  fi
  echo "ok $name"; passes=$((passes + 1))
}

cat > "$work/fails.scn" <<'SCN'
frames 2
expect frame == 2
expect frame == 3
print time.scale
expect /Panel.localScale ~= (0, 0, 0.5) 0.1
expect /Nowhere.active == true
SCN
check "failed expect: exit 1, FAIL lines, script goes on" 1 \
  '^FAIL line 3: frame = 2, expected == 3$' \
  "$bin" --headless --quiet --data-dir "$work/d1" --scene Smoke --script "$work/fails.scn"
out=$("$bin" --headless --quiet --data-dir "$work/d1" --scene Smoke --script "$work/fails.scn" 2>/dev/null)
for line in 'time.scale = 1' 'FAIL line 5: /Panel.localScale = (0, 0, 0), expected ~= (0, 0, 0.5)' \
            'FAIL line 6: /Nowhere.active = '; do
  if ! printf '%s\n' "$out" | grep -qF -- "$line"; then
    echo "FAILED output lacks: $line"; printf '%s\n' "$out"; failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
done

printf 'frames 1\nexpct frame == 1\nframes -3\n' > "$work/bad.scn"
check "a script that does not parse: exit 2, every bad line named" 2 "line 2: unknown command 'expct'" \
  "$bin" --headless --quiet --data-dir "$work/d2" --script "$work/bad.scn"
check "a missing script: exit 2" 2 "cannot read script" \
  "$bin" --headless --quiet --data-dir "$work/d2" --script "$work/none.scn"
check "an unknown scene: exit 2" 2 "not in the scene list" \
  "$bin" --headless --quiet --data-dir "$work/d2" --scene Nowhere --frames 1
printf 'load Nowhere\n' > "$work/load.scn"
check "load of an unknown scene: exit 2" 2 "Nowhere" \
  "$bin" --headless --quiet --data-dir "$work/d2" --script "$work/load.scn"
: > "$work/file"
check "a data folder that cannot be made: exit 2" 2 "data folder" \
  "$bin" --headless --quiet --data-dir "$work/file/sub" --frames 1
check "headless with frames: exit 0, the log file written" 0 "" \
  "$bin" --headless --quiet --data-dir "$work/d3" --scene Smoke --frames 3
if [ -s "$work/d3/log.txt" ]; then passes=$((passes + 1)); else echo "FAILED log.txt missing"; failures=$((failures + 1)); fi

# The command line itself: each case is the arguments (after --headless --quiet --data-dir D), the
# exit code, and a pattern its first output line must match; a usage error prints that one line.
mkdir -p "$work/folder"
while IFS='|' read -r args want pattern; do
  [ -z "$args" ] && continue
  read -r -a argv <<< "$args"
  out=$("$bin" --headless --quiet --data-dir "$work/d4" "${argv[@]}" 2>&1)
  code=$?
  lines=$(printf '%s\n' "$out" | grep -c .)
  if [ "$code" -ne "$want" ] || ! printf '%s\n' "$out" | head -1 | grep -Eq -- "$pattern" ||
     { [ "$want" -eq 2 ] && [ "$lines" -ne 1 ]; }; then
    echo "FAILED '$args': exit $code (wanted $want), $lines lines, wanted /$pattern/:"; printf '%s\n' "$out" | head -5
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
done <<TABLE
--version|0|^deepquad [0-9]+\.[0-9]+ \(git ([0-9a-f]+(-modified)?|unknown)\)\$
--frames -5|2|^deepquad: --frames: expected a whole number of frames, 0 or more; got '-5'
--frames 2.5|2|^deepquad: --frames: expected a whole number
--frames|2|^deepquad: --frames: .*missing
--resolution 1280x720abc|2|^deepquad: --resolution: expected WxH, each 1 to 16384, e.g. 1280x720; got '1280x720abc'
--resolution 0x720|2|^deepquad: --resolution: expected WxH
--dt 0|2|^deepquad: --dt: expected seconds from 0.0001 to 1, e.g. 0.0166667; got '0'
--dt 1e309|2|^deepquad: --dt: expected seconds from 0.0001 to 1
--dt abc|2|^deepquad: --dt: expected seconds
--quality medium|2|^deepquad: --quality: expected low, high or auto; got 'medium'
--autopilot -1|2|^deepquad: --autopilot: expected a seed from 0 to 4294967295
--no-such-flag|2|^deepquad: .*--no-such-flag
--screenshot x.png --frames 1|2|^deepquad: --screenshot needs a window
--script $work/folder|2|^cannot read script .*folder
--scene Nowhere --frames 1|2|^scene 'Nowhere' is not in the scene list; the scenes are: .*Smoke
--content $work/folder --frames 1|2|^deepquad: no content folder \(scenes/scenes.json\) in: $work/folder; give one with --content DIR
--scene Smoke --frames 0|0|
--scene Smoke --dt 1 --frames 2|0|
TABLE
help=$("$bin" --help)
for word in 'Exit codes:' SDL_VIDEODRIVER SDL_AUDIODRIVER XDG_DATA_HOME log.txt --version; do
  if printf '%s\n' "$help" | grep -qF -- "$word"; then passes=$((passes + 1)); else
    echo "FAILED --help does not name $word"; failures=$((failures + 1)); fi
done
# A window asked for where there is no display says so, instead of running on the offscreen driver.
# (SDL's video start leaves a block of the system's GL loader behind; the window tests run without
# the leak check for the same reason.)
out=$(env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$bin" --quiet --data-dir "$work/d5" --frames 1 2>&1)
code=$?
if [ "$code" -eq 2 ] && printf '%s\n' "$out" | grep -q "no display"; then passes=$((passes + 1)); else
  echo "FAILED no display: exit $code: $out"; failures=$((failures + 1)); fi
# The log: the header line first, every line after its time.
first=$(head -1 "$work/d3/log.txt")
if printf '%s\n' "$first" | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]{12} deepquad [0-9.]+ \(git .*\), Linux, renderer none \(headless\), data folder .*d3, content '; then
  passes=$((passes + 1)); else echo "FAILED log header: $first"; failures=$((failures + 1)); fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
