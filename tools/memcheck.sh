#!/bin/sh
# Runs every Octave test under valgrind memcheck, once against the MEX files
# (BUILD_DIR/mex) and once against the native modules (BUILD_DIR/oct, where the
# build has them), and fails on any invalid read or write, use of an undefined
# value, bad free, or definite or indirect leak whose stack passes through
# tofspec code (a module's .mex or .oct, or a routine of this repository).
# Octave's own start-up leaks are suppressed (tools/memcheck.supp); anything else
# valgrind reports is counted, not failed. TESTS names a subset of the scripts
# (without _test.m: TESTS="fixed_texts gradone_gradtwo_values").
#   tools/memcheck.sh BUILD_DIR [JOBS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "$1" = "--one" ]; then
  build="$2"
  kind="$3"
  script="$4"
  name=$kind.$(basename "$script" .m)
  status=0
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --num-callers=40 --keep-debuginfo=yes \
    --suppressions="$root/tools/memcheck.supp" --log-file="$build/memcheck/$name.log" \
    octave-cli --no-history --quiet --norc --path "$build/$kind" \
    --path "$root/tests/octave/support" "$script" > "$build/memcheck/$name.out" 2>&1 ||
    status=$?
  echo "$status" > "$build/memcheck/$name.status"
  exit 0
fi

build=$(cd "$1" && pwd)
jobs="${2:-$(nproc)}"
kinds=mex
if [ -d "$build/oct" ]; then kinds="mex oct"; fi
scripts=""
if [ -n "${TESTS:-}" ]; then
  for t in $TESTS; do scripts="$scripts $root/tests/octave/${t}_test.m"; done
else
  scripts=$(ls "$root"/tests/octave/*_test.m)
fi
rm -rf "$build/memcheck"
mkdir -p "$build/memcheck"
for kind in $kinds; do
  for script in $scripts; do echo "$kind $script"; done
done | xargs -P "$jobs" -n 2 "$0" --one "$build"

failed=0
for log in "$build"/memcheck/*.log; do
  name=$(basename "$log" .log)
  # One record per report: lines from a report's first line to the blank line.
  ours=$(awk '
    /^==[0-9]+== *$/ { if (rec != "" && rec ~ /(\.mex\)|\.oct\)|tofspec|mexFunction|[?][?][?]\n[^\n]*call_mex)/ && rec !~ /ERROR SUMMARY|HEAP SUMMARY|LEAK SUMMARY/) { n++; print rec > "/dev/stderr" } rec = ""; next }
    /^==[0-9]+== (Invalid|Conditional|Use of uninitialised|Mismatched|Syscall param|Source and destination|Argument|.* are (definitely|indirectly) lost)/ { rec = $0; next }
    rec != "" { rec = rec "\n" $0 }
    END { print n + 0 }' "$log" 2> "$build/memcheck/$name.tofspec")
  others=$(sed -n 's/^==[0-9]*== ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log")
  status=$(cat "$build/memcheck/$name.status")
  printf '%-44s tofspec %s, elsewhere %s, test exit %s\n' "$name" "$ours" \
    "$(( ${others:-0} - ours ))" "$status"
  # 77: the test skipped itself (it measures what valgrind changes).
  if [ "$ours" -ne 0 ] || { [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; }; then
    failed=1
    cat "$build/memcheck/$name.tofspec"
    tail -5 "$build/memcheck/$name.out"
  fi
done
echo "logs in $build/memcheck/"
exit "$failed"
