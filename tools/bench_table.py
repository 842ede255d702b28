#!/usr/bin/env python3
"""Prints the kernel benchmarks as one table: each kernel beside the streaming
floor of its own benchmark file, in ns per element, and their ratio.

    tools/bench_table.py build/bench/kernels.json

A floor is a benchmark whose name has the word "floor" in it. A kernel is paired
with the floor that has the same arguments and shares the longest run of leading
name words with it (BM_deriv_floor/1000 for BM_deriv_1_1d/1000). Standard
library only.
"""

import json
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from machine import machine_line  # noqa: E402


def split(name):
    """Base name words and the argument part: BM_a_b/1000/2 -> ([BM, a, b], 1000/2)."""
    base, _, args = name.partition("/")
    return base.split("_"), args


def ns_per_element(run):
    """The run's ns_per_element counter (reported in seconds per element), else
    real time divided by the first argument."""
    if "ns_per_element" in run:
        return run["ns_per_element"] * 1e9
    unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
    _, args = split(run["name"])
    first = args.split("/")[0] if args else ""
    n = float(first) if first.replace(".", "", 1).isdigit() else 1.0
    return run["real_time"] * unit / max(n, 1.0)


def shared_words(a, b):
    count = 0
    for x, y in zip(a, b):
        if x != y:
            break
        count += 1
    return count


def pair(runs):
    floors = [r for r in runs if "floor" in split(r["name"])[0]]
    kernels = [r for r in runs if r not in floors]
    rows = []
    for k in kernels:
        words, args = split(k["name"])
        best, best_len = None, 1  # more than the common "BM"
        for f in floors:
            fwords, fargs = split(f["name"])
            if fargs != args:
                continue
            shared = shared_words(words, fwords)
            if shared > best_len:
                best, best_len = f, shared
        rows.append((k, best))
    return rows


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        data = json.load(f)
    runs = [r for r in data["benchmarks"] if r.get("run_type", "iteration") == "iteration"]
    print("Kernels (Google Benchmark, one thread): ns per element beside the streaming floor")
    print(machine_line(data.get("context", {}).get("date")))
    print()
    header = f"{'kernel':<34} {'args':<16} {'kernel ns/el':>12} {'floor ns/el':>12} {'ratio':>7}"
    print(header)
    print("-" * len(header))
    for k, f in pair(runs):
        words, args = split(k["name"])
        kn = ns_per_element(k)
        if f is None:
            print(f"{'_'.join(words):<34} {args:<16} {kn:>12.3f} {'no floor':>12} {'':>7}")
            continue
        fn = ns_per_element(f)
        print(f"{'_'.join(words):<34} {args:<16} {kn:>12.3f} {fn:>12.3f} {kn / fn:>7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
