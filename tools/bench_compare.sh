#!/bin/sh
# The speed of the working tree against an earlier revision (make bench-compare):
# both built in release side by side, then the whole calls from Octave
# (bench/compare_revisions.m) and the kernel benchmarks, old and new interleaved,
# each printed as new/old per case and size.
#
#   tools/bench_compare.sh BASE [COMPARE_BUILD]
#
# BASE is any revision git names. Its sources are extracted (git archive, so no
# worktree or branch is made) into COMPARE_BUILD/base-<commit>, built once and
# kept; the working tree, uncommitted changes included, builds into
# COMPARE_BUILD/work. Environment (all optional):
#   PARTS     what to run: "calls kernels" (default), or one of them, or
#             "matrices": matrix calls on all threads (bench/spectra_revisions.m,
#             MATRIX_SIZES as "2000x10000,200x100000")
#   ONLY      modules of the whole calls, separated by commas (all by default)
#   SIZES     sizes of the whole calls, separated by commas (100,1e5,1e6,1e7)
#   RUNS      runs of each contender per whole-call case and size (9)
#   KERNELS   Google Benchmark filter of the kernel benchmarks to run (all but
#             the 1e7 sizes, -10000000, which take minutes; . for all)
#   ROUNDS    interleaved rounds of the kernel benchmarks (3)
#   MIN_TIME  seconds each kernel benchmark runs per round (0.05)
#   CPU       the core every run is pinned to (taskset; the least busy one)
#   JOBS      parallel build jobs (4)
set -eu

if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: $0 BASE [COMPARE_BUILD]   (make bench-compare BASE=<revision>)" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
base_commit=$(git rev-parse --verify --quiet "$1^{commit}") || {
  echo "bench-compare: no revision $1" >&2
  exit 2
}
short=$(git rev-parse --short=12 "$base_commit")
out=${2:-build-compare}
mkdir -p "$out"
out=$(cd "$out" && pwd)
PARTS=${PARTS:-calls kernels}
JOBS=${JOBS:-4}
# The core that was least busy over a second, unless CPU names one.
least_busy_core() {
  sample() { grep '^cpu[0-9]' /proc/stat | awk '{print $1, $2 + $3 + $4 + $7 + $8, $5 + $6}'; }
  first=$(sample)
  sleep 1
  printf '%s\n%s\n' "$first" "$(sample)" | awk '
    { if ($1 in busy) { b = $2 - busy[$1]; t = b + $3 - idle[$1];
        if (t > 0 && (best == "" || b / t < low)) { low = b / t; best = $1 } }
      else { busy[$1] = $2; idle[$1] = $3 } }
    END { sub("cpu", "", best); print best }'
}
ROUNDS=${ROUNDS:-3}
MIN_TIME=${MIN_TIME:-0.05}
KERNELS=${KERNELS:--10000000}
PYTHON=${PYTHON:-$(command -v /usr/bin/python3 || command -v python3)}

# One release build of the modules and the given targets.
build() { # source-dir build-dir target...
  src=$1 dir=$2
  shift 2
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOFSPEC_TESTS=OFF \
      >"$dir.configure.log" 2>&1 || {
      cat "$dir.configure.log" >&2
      return 1
    }
  fi
  cmake --build "$dir" -j "$JOBS" --target all "$@" >"$dir.build.log" 2>&1 || {
    tail -n 40 "$dir.build.log" >&2
    return 1
  }
}

base=$out/base-$short
if [ ! -d "$base/src" ]; then
  mkdir -p "$base/src.part"
  git archive "$base_commit" | tar -x -C "$base/src.part"
  mv "$base/src.part" "$base/src"
fi
echo "Building $short (old) and the working tree (new) in $out ..."
mkdir -p "$base" "$out/work"
# The floor MEX of the working tree serves both.
build "$base/src" "$base/build" tofspec_bench
build "$root" "$out/work/build" tofspec_bench tofspec_floor_mex

# The old modules under other names (base_<module>), so that one Octave process
# holds both; only mexFunction leaves a module, so neither can reach into the other.
rm -rf "$base/renamed"
mkdir -p "$base/renamed"
for f in "$base"/build/mex/*.mex; do
  cp "$f" "$base/renamed/base_$(basename "$f")"
done

CPU=${CPU:-$(least_busy_core)}
pin="taskset -c $CPU"
echo "old: $short $(git log -1 --format=%s "$base_commit" | cut -c1-60)"
echo "new: working tree at $(git rev-parse --short=12 HEAD)$(git diff --quiet HEAD -- 2>/dev/null || echo ' with uncommitted changes')"
echo "pinned to core $CPU; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

for part in $PARTS; do
  case $part in
  calls)
    echo
    TOFSPEC_COMPARE_SIZES=${SIZES:-} TOFSPEC_COMPARE_RUNS=${RUNS:-} \
      TOFSPEC_BENCH_ONLY=${ONLY:-} TOFSPEC_COMPARE_BASE=$short \
      $pin octave-cli --no-history --quiet --norc --path "$out/work/build/mex" \
      --path "$out/work/build/bench/mex" --path "$base/renamed" --path bench \
      bench/compare_revisions.m
    ;;
  matrices)
    echo
    TOFSPEC_MATRIX_SIZES=${MATRIX_SIZES:-} TOFSPEC_COMPARE_RUNS=${RUNS:-} \
      TOFSPEC_BENCH_ONLY=${ONLY:-} TOFSPEC_COMPARE_BASE=$short \
      octave-cli --no-history --quiet --norc --path "$out/work/build/mex" \
      --path "$base/renamed" --path bench bench/spectra_revisions.m
    ;;
  kernels)
    echo
    echo "Kernel benchmarks: $ROUNDS rounds, old and new in turn by family, $MIN_TIME s each ..."
    runs=$out/kernel-runs
    rm -rf "$runs"
    mkdir -p "$runs"
    old_exe=$base/build/bench/tofspec_bench
    new_exe=$out/work/build/bench/tofspec_bench
    names=$("$new_exe" --benchmark_list_tests --benchmark_filter="$KERNELS")
    families=$(echo "$names" | sed 's|/.*||' | awk '!seen[$0]++')
    # Old and new in turn one family of benchmarks at a time, seconds apart, so
    # that a change in the machine's load falls on both alike; which goes first
    # alternates.
    round=1
    while [ "$round" -le "$ROUNDS" ]; do
      k=0
      for family in $families; do
        k=$((k + 1))
        pattern="^($(echo "$names" | awk -v f="$family" '$0 == f || index($0, f "/") == 1' |
          paste -sd '|'))\$"
        if [ $(((round + k) % 2)) -eq 1 ]; then order="old new"; else order="new old"; fi
        for side in $order; do
          if [ "$side" = old ]; then exe=$old_exe; else exe=$new_exe; fi
          $pin "$exe" --benchmark_filter="$pattern" --benchmark_min_time="$MIN_TIME" \
            --benchmark_format=json >"$runs/$side-$round-$k.json" 2>/dev/null || true
        done
      done
      round=$((round + 1))
    done
    "$PYTHON" tools/bench_compare.py "$runs"
    ;;
  *)
    echo "bench-compare: no part $part (calls, kernels)" >&2
    exit 2
    ;;
  esac
done
