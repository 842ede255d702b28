#!/bin/sh
# The kernels of two builds side by side: each benchmark of the portable harness
# (bench/portable) runs in one build, then the other, for ROUNDS rounds, pinned to
# one processor (BENCH_CPU), each run lasting at least SECONDS of thread CPU time;
# the table gives each build's median time per element and their ratio. A Windows
# build runs under Wine (its computation runs natively; only the system calls
# pass through Wine); Wine's start is outside the times, which the driver takes
# around the benchmark's loop.
#   tools/bench_platforms.sh <driver A> <driver B> [<regex of benchmark names>]
# e.g. tools/bench_platforms.sh build/bench/tofspec_bench_portable \
#        build-win-bench/bench/tofspec_bench_portable.exe '/(1000|100000|10000000)$'
set -eu

a=$1
b=$2
pattern=${3:-.}
rounds=${ROUNDS:-3}
seconds=${SECONDS_PER_RUN:-1}
cpu=${BENCH_CPU:-3}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

runner() {
  case $1 in
    *.exe) echo "$wine $1" ;;
    *) echo "$1" ;;
  esac
}
ra=$(runner "$a")
rb=$(runner "$b")
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# The element count: the first number (or n:<count>) after the benchmark's name.
elements() {
  echo "$1" | awk -F/ '{for (i = 2; i <= NF; ++i) {sub(/^n:/, "", $i)
    if ($i ~ /^[0-9]+$/) {print $i; exit}}}'
}

names=$($ra --list | grep -E "$pattern" | grep -v _floor)
printf '| %s | %s | %s | %s |\n' benchmark "A ns/element" "B ns/element" "B / A"
printf '|---|---:|---:|---:|\n'
for name in $names; do
  ta="" tb=""
  for _ in $(seq "$rounds"); do
    # shellcheck disable=SC2086
    ta="$ta $(taskset -c "$cpu" $ra "$name" "$seconds" | awk '{print $2}')"
    # shellcheck disable=SC2086
    tb="$tb $(taskset -c "$cpu" $rb "$name" "$seconds" | awk '{print $2}')"
  done
  n=$(elements "$name")
  ma=$(echo $ta | tr ' ' '\n' | median)
  mb=$(echo $tb | tr ' ' '\n' | median)
  awk -v name="$name" -v a="$ma" -v b="$mb" -v n="$n" \
    'BEGIN {printf "| %s | %.3g | %.3g | %.2f |\n", name, a / n, b / n, b / a}'
done
