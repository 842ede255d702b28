# Ctrl-C during a long call: the call ends with KeyboardInterrupt soon after,
# the caller's arrays are as they were, and the next call gives the bits of an
# uninterrupted one. A Python process of its own takes the signal, as a user's
# interactive session would.
import os
import signal
import subprocess
import sys
import time

SESSION = r"""
import sys, time
import numpy as np
import tofspec

# Detectors of two time bins and an angle apiece: converting them all spends
# its time on spectra rather than elements, and lasts seconds in little memory.
m = 6000000
t = np.array([4000.0, 6000.0, 8000.0])
Y = np.ones((m, 2))
E = 0.1 * Y
angles = np.linspace(0.5, 1.5, m)
def convert(Y, E, angles):
    return tofspec.axisconv(t, Y, E, "t", 1, 0.0, 10.0, 4.0, angles, 50.0, "w")
kept = Y.copy()
expected = convert(Y[:3], E[:3], angles[:3])
tofspec.set_num_threads(int(sys.argv[1]))
print("calling", flush=True)
start = time.perf_counter()
try:
    convert(Y, E, angles)
    print("finished", flush=True)
except KeyboardInterrupt:
    print(f"interrupted after {time.perf_counter() - start:.2f} s", flush=True)
assert np.array_equal(Y, kept)
again = convert(Y[:3], E[:3], angles[:3])
assert all(a.tobytes() == b.tobytes() for a, b in zip(again, expected))
print("same bits", flush=True)
"""


def interrupted_session(threads):
    env = dict(os.environ)
    package = env.get("TOFSPEC_PYTHON_DIR")
    if package:
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [package, env.get("PYTHONPATH")]))
    session = subprocess.Popen([sys.executable, "-c", SESSION, str(threads)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert session.stdout.readline().strip() == "calling"
    time.sleep(0.3)
    sent = time.perf_counter()
    session.send_signal(signal.SIGINT)
    out, err = session.communicate(timeout=120)
    return out.split("\n"), time.perf_counter() - sent, err


def test_ctrl_c_stops_a_long_call_on_one_thread_and_on_two():
    for threads in (1, 2):
        lines, waited, err = interrupted_session(threads)
        assert lines[0].startswith("interrupted after"), (lines, err)
        assert lines[1] == "same bits", (lines, err)
        # The whole call takes several seconds; the session is back well before.
        assert waited < 1.5, lines
