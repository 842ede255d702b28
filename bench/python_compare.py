#!/usr/bin/env python3
"""The Python package beside the binding's own cost of a call and beside the
NumPy code a user would write (the peers of bench/numpy_compare.py), on the same
data and sizes, the contenders interleaved run by run in this process, the
median of the runs.

    PYTHONPATH=build/python:build/bench/python bench/python_compare.py [--quick]

One call: n = 100 in loops of 10,000 calls, n = 1e6 one call per run. The
floor (bench/floor_python.cpp) takes the same arguments as float64 arrays, checks
nothing and makes zero-filled outputs of the module's lengths; floor+read also
reads every input once (areasum's floor, like the Octave one, reads the data
between its limits at 1e6). Matrices: 20,000 spectra of 2,000 bins, one
spectrum per row, against the peer called on each row, as a user of a function
of one spectrum would.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import numpy_compare as peers  # noqa: E402
import tofspec  # noqa: E402
import tofspec_floor  # noqa: E402

MATRIX = (20000, 2000)


def interleaved(contenders, calls, runs):
    """Median seconds per call of each (function, args), taken in turn run by run."""
    times = [[] for _ in contenders]
    for _ in range(runs):
        for k, (fn, args) in enumerate(contenders):
            start = time.perf_counter()
            for _ in range(calls):
                fn(*args)
            times[k].append((time.perf_counter() - start) / calls)
    return [statistics.median(t) for t in times]


def function_of(key):
    return getattr(tofspec, key.split("_")[0])


def floor_of(outputs, reads, args):
    lengths = tuple(int(np.size(o)) for o in outputs)
    return tofspec_floor.floor, (lengths, reads, *args)


def reads_all(args):
    return tuple(int(np.size(a)) if isinstance(a, np.ndarray) else 0 for a in args)


def reads_between_limits(args):
    x, xlo, xhi = args[0], args[3], args[4]
    inside = int(np.count_nonzero((x >= xlo) & (x <= xhi)))
    return (inside, inside, inside)


def one_call(quick):
    plan = [(100, 1000, 3) if quick else (100, 10000, 7), (1000000, 1, 3 if quick else 11)]
    print("One call, microseconds; floor+read at n = 1e6 only")
    print(f"{'case':<16} {'n':>8} {'tofspec':>10} {'floor':>9} {'/floor':>7}"
          f" {'floor+read':>11} {'/f+r':>6} {'numpy':>11} {'numpy/ts':>9}")
    for key, peer, make in peers.CASES:
        ours = function_of(key)
        areasum = key.startswith("areasum")
        for n, calls, runs in plan:
            args = make(n)
            outputs = ours(*args)
            # At 1e6 the peers' grids drift from the exact ones by more than
            # the check allows (their sums of steps round).
            if n == 100 and not peers.close(outputs, peer(*args)):
                raise SystemExit(f"python_compare.py: {key} at n = {n} differs from NumPy's")
            large = n > 100
            floor_reads = reads_between_limits(args) if areasum and large else None
            contenders = [(ours, args), floor_of(outputs, floor_reads, args), (peer, args)]
            if large and not areasum:
                contenders.append(floor_of(outputs, reads_all(args), args))
            t = interleaved(contenders, calls, runs)
            plus_read = (f"{t[3] * 1e6:>11.2f} {t[0] / t[3]:>6.2f}" if len(t) > 3
                         else f"{'-':>11} {'-':>6}")
            print(f"{key:<16} {n:>8} {t[0] * 1e6:>10.2f} {t[1] * 1e6:>9.2f}"
                  f" {t[0] / t[1]:>7.2f} {plus_read} {t[2] * 1e6:>11.2f} {t[2] / t[0]:>9.1f}",
                  flush=True)


def rows_of(args, m):
    """The case's arguments with y and e as m rows of the same spectrum."""
    return (args[0], np.tile(args[1], (m, 1)), np.tile(args[2], (m, 1)), *args[3:])


def row_by_row(peer):
    def call(x, Y, E, *rest):
        return [peer(x, y, e, *rest) for y, e in zip(Y, E)]
    return call


def matrices(quick):
    m, n = (2000, 2000) if quick else MATRIX
    runs = 1 if quick else 3
    print(f"\n{m:,} spectra of {n:,} bins, one per row, seconds; tofspec on every CPU")
    print(f"{'case':<16} {'tofspec':>9} {'numpy rows':>11} {'numpy/ts':>9}")
    for key, peer, make in peers.CASES:
        args = rows_of(make(n), m)
        t = interleaved([(function_of(key), args), (row_by_row(peer), args)], 1, runs)
        print(f"{key:<16} {t[0]:>9.3f} {t[1]:>11.2f} {t[1] / t[0]:>9.1f}", flush=True)


def main(argv):
    quick = "--quick" in argv[1:]
    print(f"tofspec against its floor and NumPy {np.__version__}"
          f" (Python {sys.version.split()[0]}), {os.cpu_count()} CPUs")
    one_call(quick)
    matrices(quick)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
