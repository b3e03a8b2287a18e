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

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
