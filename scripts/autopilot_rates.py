#!/usr/bin/env python3
"""How each level plays for a steady player: runs `deepquad --headless --autopilot SEED` from a fresh
start of every level (a stored "CurrentLevel" of n) for a number of seeds and prints, per level, the
win rate and the median time left on the countdown (seconds and as a share of the level's time).

    python3 scripts/autopilot_rates.py [--game build/release/app/deepquad] [--seeds 20]
                                       [--levels 1-10] [--jobs 4]

A level that the autopilot rarely wins is too hard for a player; one won with most of its time left
is too easy. Exit code 0 when every run was won.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
RESULT = re.compile(r"autopilot: level (\d+) (\w+)(?: \(([^)]*)\))?, (-?[\d.]+) s of ([\d.]+) left, (\d+) of (\d+) enemies destroyed, hull (\d+) of (\d+)")


def levels(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(x) for x in text.split(",")]


def run(game, level, seed):
    """One run; (won, seconds left, level time, kills, how it was lost) or None when the game did not
    report."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="dq-rates-") as data:
        store = os.path.join(data, "store.scn")
        with open(store, "w") as f:
            f.write("prefs-clear\nprefs-set int CurrentLevel %d\nprefs-set int LevelLock %d\n" % (level, level))
        subprocess.run([game, "--headless", "--quiet", "--data-dir", data, "--script", store, "--frames", "0"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        out = subprocess.run([game, "--headless", "--quiet", "--data-dir", data, "--autopilot", str(seed)],
                             env=env, stdout=subprocess.PIPE, text=True).stdout
    m = RESULT.search(out)
    if not m:
        return None
    hull = int(m.group(8)) / int(m.group(9)) if int(m.group(9)) else 0.0
    return m.group(2) == "won", float(m.group(4)), float(m.group(5)), int(m.group(6)), m.group(3) or "", hull


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(HERE, "..", "build", "release", "app", "deepquad"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--levels", default="1-10")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    wanted = [(n, s) for n in levels(args.levels) for s in range(1, args.seeds + 1)]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = dict(zip(wanted, pool.map(lambda ns: run(args.game, *ns), wanted)))

    print("level  wins   median left   share of time   hull left   lost seeds (d destroyed, b brine, t time over)")
    all_won = True
    for n in levels(args.levels):
        runs = [(s, results[(n, s)]) for s in range(1, args.seeds + 1)]
        won = [r for _, r in runs if r and r[0]]
        lost = ["%d%s" % (s, "" if not r else {"destroyed": "d", "in the brine": "b", "time over": "t"}.get(r[4], ""))
                for s, r in runs if not r or not r[0]]
        all_won = all_won and not lost
        left = statistics.median([r[1] for r in won]) if won else 0.0
        limit = next((r[2] for _, r in runs if r), 0.0)
        share = left / limit if limit else 0.0
        hull = statistics.median([r[5] for r in won]) if won else 0.0
        print("%5d  %2d/%-2d  %9.1f s   %12.1f %%   %7.0f %%   %s" % (n, len(won), len(runs), left, share * 100,
                                                                   hull * 100, " ".join(map(str, lost)) or "-"))
    return 0 if all_won else 1


if __name__ == "__main__":
    sys.exit(main())
