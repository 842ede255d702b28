#!/bin/sh
# Runs each module's fuzz target for a time, from the seeds kept here, and sums
# up executions per second and coverage.
#   tests/fuzz/run.sh BUILD_DIR SECONDS [MODULE ...]   (all built targets if none)
set -eu
build="$1"
seconds="$2"
shift 2
here=$(cd "$(dirname "$0")" && pwd)
modules="$*"
if [ -z "$modules" ]; then
  modules=$(ls "$build"/tests/ | sed -n 's/^fuzz_//p')
fi

failed=""
summary=""
for m in $modules; do
  work="$build/fuzz/$m"
  mkdir -p "$work/corpus" "$work/findings"
  # The module's words from the table, as a libFuzzer dictionary.
  sed -n "s/^$m word \(\".*\"\)\$/\1/p" "$here/modules.txt" > "$work/words.dict"
  dict=""
  [ -s "$work/words.dict" ] && dict="-dict=$work/words.dict"
  seeds="$here/corpus/common"
  for extra in "$here/corpus/$m" "$here/regressions/$m"; do
    [ -d "$extra" ] && seeds="$seeds $extra"
  done
  echo "== fuzz_$m for $seconds s"
  # shellcheck disable=SC2086
  if "$build/tests/fuzz_$m" -max_total_time="$seconds" -max_len=1024 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" $dict \
      "$work/corpus" $seeds > "$work/log" 2>&1; then
    :
  else
    failed="$failed $m"
    tail -40 "$work/log"
  fi
  last=$(grep -E '^#[0-9]+.* cov: ' "$work/log" | tail -1 || true)
  total=$(sed -n 's/.*(\([0-9]*\) inline 8-bit counters).*/\1/p' "$work/log" | head -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  summary="$summary$(printf '%-10s %10s runs %8s exec/s  cov %5s of %5s edges  ft %6s' \
    "$m" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${total:-?}" "${ft:-?}")
"
done
printf '\n%s' "$summary"
if [ -n "$failed" ]; then
  echo "findings in:$failed (inputs in $build/fuzz/<module>/findings/; keep each as"
  echo "tests/fuzz/regressions/<module>/<name> once fixed)"
  exit 1
fi
