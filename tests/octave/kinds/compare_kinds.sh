#!/bin/sh
# Runs the sweep of tests/octave/sweep_calls_test.m against the MEX files and
# against the native modules, recording every call, and compares the records.
#   compare_kinds.sh <octave-cli> <mex folder> <native folder> <work folder>
set -eu
octave=$1
mex=$2
native=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
support=$here/../support
mkdir -p "$work"
for kind in mex native; do
  eval "folder=\$$kind"
  TOFSPEC_SWEEP_RECORD=$work/$kind.bin "$octave" --no-history --quiet --norc \
    --path "$folder" --path "$support" "$here/../sweep_calls_test.m" >"$work/$kind.log"
done
"$octave" --no-history --quiet --norc --path "$support" "$here/compare_records.m" \
  "$work/mex.bin" "$work/native.bin"
