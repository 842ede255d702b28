#!/bin/sh
# Builds both return probes with the mkoctfile found first on PATH into DIR and
# runs bench/return/return_compare.m on them, pinned to one core.
#   bench/return/run.sh DIR [CPU]     (CPU 2 by default)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
cpu=${2:-2}
mkdir -p "$dir"
flags="-std=c++20 -O2 -DNDEBUG -fstack-protector-strong -Wformat -Werror=format-security"
cd "$dir"
CXXFLAGS="$flags" mkoctfile --mex -I"$here/../../sources" -o tofspec_return_mex \
  "$here/tofspec_return_mex.cpp"
# Octave 7's own headers capture this implicitly, deprecated in C++20.
CXXFLAGS="$flags -Wno-deprecated" mkoctfile -o tofspec_return_oct "$here/tofspec_return_oct.cc"
rm -f ./*.o
uptime
exec taskset -c "$cpu" octave-cli --no-history --quiet --norc --path "$dir" \
  "$here/return_compare.m"
