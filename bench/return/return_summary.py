"""Summary of return_rounds.sh: per Octave version and case, the median and the
fastest of all runs of the MEX probe and of the native one, their ratio, and
what the MEX interface adds per output element (two outputs each call).

    python3 bench/return/return_summary.py runs.tsv
"""

import statistics
import sys


def main(path):
    times = {}
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        version, size, read, create, kind = fields[:5]
        times.setdefault((version, size, read, create, kind), []).extend(
            float(t) for t in fields[5:]
        )

    def show(seconds):
        if seconds < 1e-3:
            return f"{1e6 * seconds:.2f} us"
        return f"{1e3 * seconds:.2f} ms"

    versions = sorted({k[0] for k in times})
    sizes = []
    for k in times:
        if k[1] not in sizes:
            sizes.append(k[1])
    print("| Octave | size | read inputs | outputs | MEX median | native median "
          "| MEX min | native min | MEX/native | ns per element | runs |")
    print("| --- | --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    for version in versions:
        for size in sizes:
            m, n = (int(x) for x in size.split("x"))
            for read in ("no", "yes"):
                for create in ("unset", "zeroed"):
                    mex = times.get((version, size, read, create, "mex"))
                    oct_ = times.get((version, size, read, create, "oct"))
                    if not mex or not oct_:
                        continue
                    a, b = statistics.median(mex), statistics.median(oct_)
                    extra = 1e9 * (a - b) / (2 * m * n)
                    print(f"| {version} | {size} | {read} | {create} | {show(a)} | {show(b)} "
                          f"| {show(min(mex))} | {show(min(oct_))} | {a / b:.2f} "
                          f"| {extra:.2f} | {len(mex)} |")
            z = times.get((version, size, "-", "-", "zeros"))
            if z:
                print(f"| {version} | {size} | - | zeros(m, n) twice | - "
                      f"| {show(statistics.median(z))} | - | {show(min(z))} | - | - | {len(z)} |")


if __name__ == "__main__":
    main(sys.argv[1])
