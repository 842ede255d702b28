#!/usr/bin/env python3
"""The Python package beside the NumPy code a user would write (the peers of
bench/numpy_compare.py), on the same data and sizes, timed in this process:
n = 100 in a loop of 10,000 calls and n = 1e6 one call per run, the median of
the runs, and the NumPy peer's time over tofspec's.

    PYTHONPATH=build/python bench/python_compare.py [--quick]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import numpy_compare as peers  # noqa: E402
import tofspec  # noqa: E402


def main(argv):
    quick = "--quick" in argv[1:]
    plan = [(100, 1000, 3) if quick else (100, 10000, 7), (1000000, 1, 3 if quick else 11)]
    print(f"tofspec against NumPy {np.__version__} (Python {sys.version.split()[0]}),"
          " microseconds per call")
    print(f"{'case':<16} {'n':>8} {'numpy':>12} {'tofspec':>12} {'numpy/tofspec':>14}")
    for key, peer, make in peers.CASES:
        ours = getattr(tofspec, key.split("_")[0])
        for n, calls, runs in plan:
            args = make(n)
            # At 1e6 the peers' grids drift from the exact ones by more than
            # the check allows (their sums of steps round).
            if n == 100 and not peers.close(ours(*args), peer(*args)):
                raise SystemExit(f"python_compare.py: {key} at n = {n} differs from NumPy's")
            t_numpy = peers.timed(peer, args, calls, runs)
            t_ours = peers.timed(ours, args, calls, runs)
            print(f"{key:<16} {n:>8} {t_numpy * 1e6:>12.2f} {t_ours * 1e6:>12.2f}"
                  f" {t_numpy / t_ours:>14.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
