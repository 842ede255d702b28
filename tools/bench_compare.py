#!/usr/bin/env python3
"""Prints the kernel benchmarks of two builds side by side: for each benchmark
both ran, the median time of each over the rounds and new/old as the ratio of
the medians and of the minima, with "!" beside a ratio beyond 1.10.

    tools/bench_compare.py DIR

DIR holds old-<round>-<part>.json and new-<round>-<part>.json, Google
Benchmark runs of each build (tools/bench_compare.sh runs them interleaved,
one family of benchmarks per part). Times are
ns per element where the benchmark counts elements, else real time in ns.
Standard library only.
"""

import glob
import json
import os
import statistics
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from machine import machine_line  # noqa: E402

LIMIT = 1.10


def nanoseconds(run):
    if "ns_per_element" in run:
        return run["ns_per_element"] * 1e9
    unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
    return run["real_time"] * unit


def run_order(path):
    """old-<round>-<part>.json by round, then by part, as numbers."""
    stem = os.path.basename(path).rsplit(".", 1)[0]
    return [int(part) for part in stem.split("-")[1:] if part.isdigit()]


def times(directory, side):
    """Benchmark name -> its times over the rounds, in the order first run."""
    found = {}
    files = glob.glob(os.path.join(directory, f"{side}-*.json"))
    for path in sorted(files, key=run_order):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            runs = json.loads(text).get("benchmarks", [])
        except ValueError:
            print(f"{path}: not a whole run, left out", file=sys.stderr)
            continue
        for run in runs:
            if run.get("run_type", "iteration") == "iteration" and "error_occurred" not in run:
                found.setdefault(run["name"], []).append(nanoseconds(run))
    return found


def marked(ratio):
    return f"{ratio:.2f}" + (" !" if ratio > LIMIT else "  ")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    old, new = times(sys.argv[1], "old"), times(sys.argv[1], "new")
    names = [name for name in new if name in old]
    print(machine_line())
    print("ns per element (or per call), median over the rounds; new/old of the medians and of the minima")
    width = max([len(name) for name in names] + [9])
    header = f"{'benchmark':<{width}} {'old':>10} {'new':>10} {'median':>8} {'min':>8}"
    print(header)
    print("-" * len(header))
    beyond = []
    for name in names:
        a, b = old[name], new[name]
        median_ratio = statistics.median(b) / statistics.median(a)
        min_ratio = min(b) / min(a)
        print(f"{name:<{width}} {statistics.median(a):>10.3f} {statistics.median(b):>10.3f} "
              f"{marked(median_ratio):>8} {marked(min_ratio):>8}")
        if median_ratio > LIMIT and min_ratio > LIMIT:
            beyond.append(name)
    for side, mine, other in (("old", old, new), ("new", new, old)):
        alone = [name for name in mine if name not in other]
        if alone:
            print(f"only in {side}: {', '.join(alone)}")
    if beyond:
        print(f"beyond {LIMIT:.2f} in both median and minimum: {', '.join(beyond)}")
    else:
        print(f"none beyond {LIMIT:.2f} in both median and minimum")


if __name__ == "__main__":
    main()
