#!/bin/sh
# Peak memory (maximum resident set, /usr/bin/time -v) of one call at n = 1e7 per
# benchmark case, against a process that makes the same inputs and fills plain
# arrays of the same output sizes (inputs + outputs + Octave's own baseline), and
# one that calls the floor MEX for the same outputs (what the host itself needs
# to hand outputs back: Octave 7 copies each on return).
#   bench/peak_memory.sh BUILD_DIR
set -eu
build="$1"
here=$(cd "$(dirname "$0")" && pwd)
octave="octave-cli --no-history --quiet --norc --path $build/mex --path $build/bench/mex --path $here"
count=$($octave --eval "printf('%d', numel(bench_cases()))")
run() {
  line=$(/usr/bin/time -v $octave "$here/peak_memory_case.m" "$@" 2> "$build/peak.txt")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$build/peak.txt")
  echo "$line|$kb"
}
printf '%-9s %-15s %9s %9s %9s %9s %9s\n' module case "ideal MB" "floor MB" \
  "call MB" "/ideal" "/floor"
i=1
while [ "$i" -le "$count" ]; do
  call=$(run "$i" call)
  rows=$(echo "$call" | cut -d'|' -f3)
  ideal=$(run "$i" ideal "$rows" | cut -d'|' -f4)
  floor=$(run "$i" floor "$rows" | cut -d'|' -f4)
  echo "$call|$ideal|$floor" | awk -F'|' '{
    printf "%-9s %-15s %9.0f %9.0f %9.0f %9.2f %9.2f\n", $1, $2, $5 / 1024, $6 / 1024,
      $4 / 1024, $4 / $5, $4 / $6 }'
  i=$((i + 1))
done
