#!/usr/bin/env python3
"""A headless run that is told to stop (SIGTERM, SIGINT) quits as a closed window does: exit code 0
and its saves in the store, whether a script is running or the game runs on its own.

Usage: stop_on_signal.py DEEPQUAD_BINARY WORK_DIR"""
import os
import shutil
import signal
import subprocess
import sys
import time

binary, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def start(data, *args):
    return subprocess.Popen([binary, "--headless", "--quiet", "--data-dir", os.path.join(work, data), *args],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def stop(proc, sig, name):
    proc.send_signal(sig)
    try:
        out, _ = proc.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        failures.append("%s: still running 20 s after %s" % (name, sig.name))
        return
    if proc.returncode != 0:
        failures.append("%s: exit %d after %s, wanted 0\n%s" % (name, proc.returncode, sig.name, out))


# A script that writes a preference, says so, then runs frames for hours: SIGTERM ends it.
script = os.path.join(work, "write.scn")
with open(script, "w") as f:
    f.write("prefs-clear\nprefs-set int StopProbe 7\nset GameManager1.Instance.Coins 450\n"
            "print prefs.int StopProbe\nframes 100000000\n")
proc = start("d1", "--scene", "Smoke", "--script", script)
line = proc.stdout.readline()
if line.strip() != "prefs.int StopProbe = 7":
    failures.append("script run: first line %r" % line)
stop(proc, signal.SIGTERM, "script run")

# The store of that run holds both writes for the next one.
check = os.path.join(work, "check.scn")
with open(check, "w") as f:
    f.write("expect prefs.int StopProbe == 7\nexpect prefs.int Points == 450\n")
result = subprocess.run([binary, "--headless", "--quiet", "--data-dir", os.path.join(work, "d1"), "--scene", "Smoke",
                         "--script", check], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
if result.returncode != 0:
    failures.append("the store after SIGTERM lacks the writes:\n" + result.stdout)

# No script and no --frames: the game runs until SIGINT.
proc = start("d2", "--scene", "Smoke")
deadline = time.time() + 20
log = os.path.join(work, "d2", "log.txt")
while time.time() < deadline and not (os.path.exists(log) and os.path.getsize(log) > 0):
    time.sleep(0.05)
time.sleep(0.3)
if proc.poll() is not None:
    failures.append("free run: ended by itself with exit %d" % proc.returncode)
else:
    stop(proc, signal.SIGINT, "free run")

for f in failures:
    print("FAILED " + f)
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
