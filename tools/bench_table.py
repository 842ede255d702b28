#!/usr/bin/env python3
"""Prints the kernel benchmarks as one table: each kernel beside the streaming
floor of its own benchmark file, in ns per element, and their ratio.

    tools/bench_table.py build/bench/kernels.json

A floor is a benchmark with "floor" in its name. A kernel is paired with the
floor that shares the most leading name words with it (at least two, "BM" and
the family: BM_deriv_floor for BM_deriv_1_1d) and the same size (the first
number among the arguments, named or not); among those, one with the same other arguments and labels is
preferred (BM_rebin_floor/finer/1000 for BM_rebin_1d_hist/finer/1000).
Standard library only.
"""

import json
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from machine import machine_line  # noqa: E402


def split(name):
    """Base name words and the argument part: BM_a_b/1000/2 -> ([BM, a, b], 1000/2)."""
    base, _, args = name.partition("/")
    return base.split("_"), args


def size_and_rest(args):
    """The first numeric argument (the size) and the other parts of the arguments."""
    parts = args.split("/") if args else []
    for k, part in enumerate(parts):
        value = part.rpartition(":")[2]  # named arguments read n:1000
        if value.isdigit():
            return int(value), parts[:k] + parts[k + 1:]
    return None, parts


def is_floor(run):
    return any("floor" in word for word in split(run["name"])[0])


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
    floors = [r for r in runs if is_floor(r)]
    kernels = [r for r in runs if not is_floor(r)]
    rows = []
    for k in kernels:
        words, args = split(k["name"])
        size, rest = size_and_rest(args)
        best, best_score = None, None
        for f in floors:
            fwords, fargs = split(f["name"])
            fsize, frest = size_and_rest(fargs)
            shared = shared_words(words, fwords)
            if shared < 2 or fsize != size:
                continue
            score = (shared, frest == rest, len(set(frest) & set(rest)))
            if best_score is None or score > best_score:
                best, best_score = f, score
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
    header = (f"{'kernel (arguments)':<44} {'kernel ns/el':>12} {'floor ns/el':>12} "
              f"{'ratio':>6}  floor")
    print(header)
    print("-" * (len(header) + 20))
    for k, f in pair(runs):
        kn = ns_per_element(k)
        if f is None:
            print(f"{k['name']:<44} {kn:>12.3f} {'-':>12} {'-':>6}  none found")
            continue
        fn = ns_per_element(f)
        print(f"{k['name']:<44} {kn:>12.3f} {fn:>12.3f} {kn / fn:>6.2f}  {f['name']}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
