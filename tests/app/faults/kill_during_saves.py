#!/usr/bin/env python3
"""SIGKILL at a random moment loses nothing the store had committed, and never damages it.

Two kinds of trial, TRIALS of each (default 100):
- play: the autopilot wins level 4, which adds 200 to the stored "Points" ("a level win that stores
  money"); the process is killed at a random moment from start-up to well past the win. A script
  line printed after the win's commit says it was saved: then the value must be there. Either way
  the store must read P0 or P0 + 200, never anything else, and pass its integrity check.
- purchase: a script sets "Points" to 1, 2, 3, ... one a frame (every frame commits one change, as
  a purchase does) and prints each value after the frame that committed it; killed a random few
  milliseconds in. The stored value must be the last one printed or the one set after it.

Usage: kill_during_saves.py DEEPQUAD_BINARY WORK_DIR [TRIALS]"""
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

binary, work = sys.argv[1], sys.argv[2]
trials = int(sys.argv[3]) if len(sys.argv) > 3 else 100
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
rng = random.Random(20261225)
failures = []
START_POINTS = 2147483000  # near the top: a win must saturate, never wrap, even when killed


def write(name, text):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def run(data, *args, timeout=300):
    return subprocess.run([binary, "--headless", "--quiet", "--data-dir", data, *args], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=timeout)


def stored(data):
    """Points and LevelLock as the store holds them, and whether the game would refuse the file.
    Read with SQLite directly (a game run per trial would double the cost under the sanitizers);
    the checks are the store's own: the integrity check, the schema version, int rows."""
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    try:
        damaged = db.execute("PRAGMA quick_check").fetchone()[0] != "ok" or \
            db.execute("PRAGMA user_version").fetchone()[0] != 1
        rows = {k: (t, v) for k, t, v in db.execute("SELECT key, type, value FROM prefs")}
    except sqlite3.DatabaseError as e:
        return -1, -1, True, str(e)
    finally:
        db.close()

    def int_row(key):
        t, v = rows.get(key, (0, None))
        return v if t == 1 and isinstance(v, int) else -1
    return int_row("Points"), int_row("LevelLock"), damaged, repr(rows)


def killed_run(data, args, delay, after_first_line=False):
    """Kills the run `delay` seconds after its start (or after its first line of output)."""
    out_path = os.path.join(data, "out.txt")
    with open(out_path, "w") as out:
        proc = subprocess.Popen([binary, "--headless", "--quiet", "--data-dir", data, *args], stdout=out,
                                stderr=subprocess.STDOUT)
        deadline = time.time() + 120
        while after_first_line and os.path.getsize(out_path) == 0 and proc.poll() is None and time.time() < deadline:
            time.sleep(0.001)
        time.sleep(delay)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    with open(out_path) as f:
        return f.read()


setup_script = write("setup.scn", "prefs-clear\nprefs-set int CurrentLevel 4\nprefs-set int LevelLock 4\n"
                                  "prefs-set int Points %d\n" % START_POINTS)
# A win at the finish or a pad pays 6 s after it, when the result panel comes up.
win = ("autopilot on 2\nuntil Manager.levelComplete == true 900\nuntil prefs.int Points != %d 8\nframes 2\n"
       "print prefs.int Points\n" % START_POINTS)
win_script = write("win.scn", win)
play_script = write("play.scn", win + "frames 100000000\n")
purchase_script = write("purchase.scn", "".join("prefs-set int Points %d\nframes 1\nprint prefs.int Points\n" % i
                                                for i in range(1, 20001)))
seed_store = os.path.join(work, "seed")
if run(seed_store, "--scene", "Smoke", "--script", setup_script, "--frames", "0").returncode != 0:
    sys.exit("cannot set up the store")
won = min(START_POINTS + 200, 2**31 - 1)

# How long a whole win takes here (sanitizer builds are slower), to spread the kills over it.
calibrate = os.path.join(work, "calibrate")
shutil.copytree(seed_store, calibrate)
began = time.time()
result = run(calibrate, "--scene", "GamePlay", "--script", win_script, timeout=600)
took = time.time() - began
if "prefs.int Points = %d" % won not in result.stdout:
    sys.exit("the uninterrupted run did not win level 4 with its points saved:\n" + result.stdout[-2000:])

counts = {"play": [0, 0], "purchase": [0, 0]}  # [killed before the proof line, after]
for trial in range(trials):
    data = os.path.join(work, "play-%d" % trial)
    shutil.copytree(seed_store, data)
    out = killed_run(data, ["--scene", "GamePlay", "--script", play_script], rng.uniform(0.05, took * 2.0))
    saved = "prefs.int Points = %d" % won in out
    points, lock, damaged, text = stored(data)
    counts["play"][saved] += 1
    if damaged or points not in ((won,) if saved else (START_POINTS, won)) or lock < 4:
        failures.append("play trial %d: saved=%s, stored Points %d, LevelLock %d, damaged %s\n%s" %
                        (trial, saved, points, lock, damaged, text))
    shutil.rmtree(data)

for trial in range(trials):
    data = os.path.join(work, "purchase-%d" % trial)
    shutil.copytree(seed_store, data)
    out = killed_run(data, ["--scene", "Smoke", "--script", purchase_script], rng.uniform(0.0, 0.05),
                     after_first_line=rng.random() < 0.9)
    printed = [int(v) for v in re.findall(r"^prefs\.int Points = (\d+)$", out, re.M)]
    last = printed[-1] if printed else None
    points, _, damaged, text = stored(data)
    counts["purchase"][bool(printed)] += 1
    allowed = (last, last + 1) if last is not None else (START_POINTS, 1)
    if damaged or points not in allowed:
        failures.append("purchase trial %d: last printed %s, stored %d, damaged %s\n%s" %
                        (trial, last, points, damaged, text))
    shutil.rmtree(data)

print("kill_during_saves: %d play trials (%d killed after the win was saved), %d purchase trials (%d after a "
      "printed commit), a whole win took %.1f s" % (trials, counts["play"][1], trials, counts["purchase"][1], took))
for f in failures[:10]:
    print("FAIL " + f)
sys.exit(1 if failures else 0)
