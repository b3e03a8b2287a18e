#!/usr/bin/env python3
"""The game with a data folder that cannot take its saves, and with a store file that is not one.

- read-only data folder, and a data folder full to the last byte: the game runs (exit 0) on the
  saves already there, warns about the store once, and the saves are still there afterwards;
- "prefs.db" that is a folder, random bytes or another program's SQLite file: the game runs on
  defaults, warns once naming where the file was moved, and the moved file is kept as it was.
  (A zero-byte file is an empty SQLite database: the store starts in it without a warning.)

The first two need a small file system of their own: a tmpfs in a private mount namespace
(`unshare -m`, as root). Without that right they are reported as skipped and the rest still runs.

Usage: store_faults.py DEEPQUAD_BINARY WORK_DIR"""
import os
import random
import shutil
import sqlite3
import subprocess
import sys

binary, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
failures = []


def write(path, data, mode="w"):
    with open(path, mode) as f:
        f.write(data)
    return path


def game(data, script, quiet=False):
    args = [binary, "--headless", "--data-dir", data, "--scene", "Smoke", "--script", script]
    if quiet:
        args.insert(2, "--quiet")
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)


def store_warnings(result):
    return [line for line in result.stderr.splitlines() if line.startswith("warning: Preference store")]


def in_namespace():
    """Runs the checks that need a mount of their own."""
    mnt = os.path.join(work, "mnt")
    os.makedirs(mnt, exist_ok=True)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", mnt]).returncode != 0:
        print("store_faults: SKIPPED the read-only and full folders (no tmpfs mount)")
        return
    data = os.path.join(mnt, "data")
    if game(data, save, quiet=True).returncode != 0:
        failures.append("could not make the saves on the tmpfs")
        return

    # Read-only: runs on the old saves, one warning at open (and the count of what was lost at exit).
    subprocess.run(["mount", "-o", "remount,ro", mnt], check=True)
    r = game(data, change)
    warnings = store_warnings(r)
    if r.returncode != 0 or "prefs.int Points = 1400" not in r.stdout or "prefs.int LevelLock = 5" not in r.stdout:
        failures.append("read-only folder: exit %d\n%s%s" % (r.returncode, r.stdout, r.stderr))
    if len([w for w in warnings if "cannot be opened for writing" in w]) != 1:
        failures.append("read-only folder: wanted one warning at open, got %r" % warnings)
    subprocess.run(["mount", "-o", "remount,rw", mnt], check=True)
    r = game(data, check_saved, quiet=True)
    if r.returncode != 0:
        failures.append("read-only folder: the saves did not survive\n" + r.stdout)

    # Full: fill the disk to the last byte, play, change something, free the disk: the old saves stay.
    fd = os.open(os.path.join(mnt, "filler"), os.O_WRONLY | os.O_CREAT)
    try:
        while os.write(fd, b"x" * 4096) > 0:
            pass
    except OSError:
        pass
    os.close(fd)
    r = game(data, change)
    if r.returncode != 0 or "prefs.int Points = 1400" not in r.stdout:
        failures.append("full folder: exit %d\n%s%s" % (r.returncode, r.stdout, r.stderr))
    if len(store_warnings(r)) > 2:
        failures.append("full folder: more than a warning at open and one at exit: %r" % store_warnings(r))
    os.remove(os.path.join(mnt, "filler"))
    r = game(data, "%s" % check_old_or_new, quiet=True)
    if r.returncode != 0:
        failures.append("full folder: the saves did not survive\n" + r.stdout)
    subprocess.run(["umount", mnt])
    print("store_faults: read-only and full folders checked")


def scripts():
    global save, change, check_saved, check_old_or_new, defaults
    save = write(os.path.join(work, "save.scn"), "prefs-set int Points 1400\nprefs-set int LevelLock 5\n")
    change = write(os.path.join(work, "change.scn"),
                   "print prefs.int Points\nprint prefs.int LevelLock\nprefs-set int Points 1600\nframes 3\n")
    check_saved = write(os.path.join(work, "check.scn"), "expect prefs.int Points == 1400\nexpect prefs.int LevelLock == 5\n")
    check_old_or_new = write(os.path.join(work, "check2.scn"),
                             "expect prefs.int Points >= 1400\nexpect prefs.int LevelLock == 5\n")
    defaults = write(os.path.join(work, "defaults.scn"), "expect prefs.int Points == 0\n")


def folder(d):
    os.makedirs(os.path.join(d, "prefs.db"))
    write(os.path.join(d, "prefs.db", "inside.txt"), "kept")


def random_bytes(d):
    write(os.path.join(d, "prefs.db"), bytes(random.Random(7).getrandbits(8) for _ in range(4096)), "wb")


def other_program(d):
    db = sqlite3.connect(os.path.join(d, "prefs.db"))
    db.execute("CREATE TABLE scores(name TEXT, score INTEGER)")
    db.execute("INSERT INTO scores VALUES('a', 1)")
    db.commit()
    db.close()


def not_a_store():
    for name, make in (("folder", folder), ("random bytes", random_bytes), ("another program's database", other_program)):
        d = os.path.join(work, name.replace(" ", "-").replace("'", ""))
        os.makedirs(d)
        make(d)
        before = sorted(os.listdir(os.path.join(d, "prefs.db"))) if os.path.isdir(os.path.join(d, "prefs.db")) else None
        r = game(d, defaults)
        warnings = store_warnings(r)
        moved = [n for n in os.listdir(d) if n.startswith("prefs.db.corrupt-")]
        if r.returncode != 0 or len(warnings) != 1 or "moved it to" not in warnings[0] or not moved:
            failures.append("%s: exit %d, store warnings %r, moved %r\n%s" % (name, r.returncode, warnings, moved, r.stdout))
        elif before is not None and sorted(os.listdir(os.path.join(d, sorted(moved)[0]))) != before:
            failures.append("%s: the moved folder lost what it held" % name)
    d = os.path.join(work, "zero-bytes")
    os.makedirs(d)
    write(os.path.join(d, "prefs.db"), "")
    r = game(d, defaults)
    if r.returncode != 0 or store_warnings(r):
        failures.append("zero bytes: exit %d, store warnings %r" % (r.returncode, store_warnings(r)))
    print("store_faults: files that are not a store checked")


if __name__ == "__main__":
    if os.environ.get("DQ_STORE_FAULTS_NS") == "1":
        scripts()
        in_namespace()
    else:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        scripts()
        not_a_store()
        env = dict(os.environ, DQ_STORE_FAULTS_NS="1")
        ns = subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, os.path.abspath(__file__),
                             binary, work], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(ns.stdout, end="")
        if ns.returncode != 0 and "store_faults:" not in ns.stdout and "Traceback" not in ns.stdout:
            print("store_faults: SKIPPED the read-only and full folders (no mount namespace)")
        elif ns.returncode != 0:
            failures.append("in the mount namespace (see above)")
    for f in failures:
        print("FAIL " + f)
    sys.exit(1 if failures else 0)
