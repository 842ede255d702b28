#!/bin/sh
# The kernels of several builds side by side: each benchmark of the portable
# harness (bench/portable) runs in each build in turn, for ROUNDS rounds, pinned
# to one processor (BENCH_CPU), each run lasting at least SECONDS_PER_RUN of
# thread CPU time; the table gives each build's median time per element and its
# ratio to the first build's. A Windows build (.exe) runs under Wine: its
# computation runs natively, and Wine's start is outside the times, which the
# driver takes around the benchmark's loop.
#   PATTERN=<regex of benchmark names> tools/bench_platforms.sh <driver> <driver> ...
# e.g. PATTERN='deriv_1_1d/' tools/bench_platforms.sh \
#        build/bench/tofspec_bench_portable build-win/bench/tofspec_bench_portable.exe
set -eu

pattern=${PATTERN:-.}
rounds=${ROUNDS:-3}
seconds=${SECONDS_PER_RUN:-1}
cpu=${BENCH_CPU:-3}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

run() {
  case $1 in
    *.exe) taskset -c "$cpu" "$wine" "$@" ;;
    *) taskset -c "$cpu" "$@" ;;
  esac
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# The element count: the first number (or n:<count>) after the benchmark's name.
elements() {
  echo "$1" | awk -F/ '{for (i = 2; i <= NF; ++i) {sub(/^n:/, "", $i)
    if ($i ~ /^[0-9]+$/) {print $i; exit}}}'
}

header="| benchmark |"
rule="|---|"
k=0
for driver in "$@"; do
  k=$((k + 1))
  header="$header build $k ns/element |"
  rule="$rule---:|"
  [ $k -gt 1 ] && header="$header $k / 1 |" && rule="$rule---:|"
done
echo "$header"
echo "$rule"
for name in $(run "$1" --list | grep -E "$pattern" | grep -v _floor); do
  times=$(mktemp)
  for _ in $(seq "$rounds"); do
    k=0
    for driver in "$@"; do
      k=$((k + 1))
      echo "$k $(run "$driver" "$name" "$seconds" | awk '{print $2}')" >>"$times"
    done
  done
  n=$(elements "$name")
  line="| $name |"
  first=""
  k=0
  for driver in "$@"; do
    k=$((k + 1))
    m=$(awk -v k=$k '$1 == k {print $2}' "$times" | median)
    first=${first:-$m}
    line="$line $(awk -v m="$m" -v n="$n" 'BEGIN {printf "%.3g", m / n}') |"
    [ $k -gt 1 ] && line="$line $(awk -v m="$m" -v f="$first" 'BEGIN {printf "%.2f", m / f}') |"
  done
  rm -f "$times"
  echo "$line"
done
