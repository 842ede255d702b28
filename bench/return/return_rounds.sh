#!/bin/sh
# Pools return_compare.m over several processes and Octave versions: each
# command runs bench/return/run.sh (or the same in another root) and appends
# its runs to one file; the commands take turns, round by round, their order
# turned each round; the summary then gives each case's median over all runs.
#   bench/return/return_rounds.sh ROUNDS TSV 'command 1' 'command 2' ...
# e.g. 'bench/return/run.sh build/return 2' for the machine's own Octave. A
# command that enters another root passes TOFSPEC_RETURN_RUNS and
# TOFSPEC_RETURN_TSV into it itself, with TSV at a path it sees there.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
rounds=$1
tsv=$2
shift 2
: >"$tsv"
tsv=$(cd "$(dirname "$tsv")" && pwd)/$(basename "$tsv")
export TOFSPEC_RETURN_TSV="$tsv"
round=1
while [ "$round" -le "$rounds" ]; do
  if [ $((round % 2)) -eq 1 ]; then
    for command in "$@"; do
      echo "round $round: $command"
      sh -c "$command" >/dev/null
    done
  else
    i=$#
    while [ "$i" -ge 1 ]; do
      eval "command=\${$i}"
      echo "round $round: $command"
      sh -c "$command" >/dev/null
      i=$((i - 1))
    done
  fi
  round=$((round + 1))
done
python3 "$here/return_summary.py" "$tsv"
