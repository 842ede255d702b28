#!/bin/sh
# Makes sure the Debian packages a make target needs are installed: installs the
# missing ones when run as root, otherwise names them and fails.
#   tools/deps.sh test|demo|fuzz|memcheck|bench|cross|pip
set -eu

# Package names change between Debian releases: Octave's headers and mkoctfile
# are in liboctave-dev up to Debian 12 and in octave-dev from Debian 13 on, and
# the sanitizer runtimes for clang carry the version of Debian's default clang.
release=""
if [ -r /etc/os-release ]; then
  release=$(. /etc/os-release && echo "${VERSION_ID:-}")
fi
case "$release" in
  11 | 11.* | 12 | 12.*) octave_dev=liboctave-dev clang_rt=libclang-rt-14-dev ;;
  *) octave_dev=octave-dev clang_rt=libclang-rt-19-dev ;;
esac
# A release newer than 13 (or testing) has its own default clang.
case "$release" in
  11 | 11.* | 12 | 12.* | 13 | 13.*) ;;
  *)
    clang_version=$(apt-cache depends clang 2>/dev/null |
      sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
    [ -n "$clang_version" ] && clang_rt="libclang-rt-$clang_version-dev"
    ;;
esac

base="cmake g++ make octave $octave_dev libgtest-dev libgmock-dev libbenchmark-dev"
case "${1:-test}" in
  # make test also checks the format and the spelling,
  # and builds the Python package and runs its tests (Dask's too) with Debian's Python.
  test) wanted="$base clang-format codespell python3-dev python3-numpy python3-pytest python3-dask python3-distributed" ;;
  bench) wanted="$base python3-dev python3-dask python3-distributed" ;;
  # The demo's figure: gnuplot draws it without a screen, and Octave measures its
  # text with the FreeFont that octave-common only recommends.
  demo) wanted="$base gnuplot-nox fonts-freefont-otf" ;;
  fuzz) wanted="$base clang $clang_rt" ;;
  memcheck) wanted="$base valgrind" ;;
  # make cross: clang with libc++, g++ 11, ARM64 and qemu, MinGW-w64 and Wine, and
  # GoogleTest's sources to build with each.
  cross) wanted="$base clang libc++-14-dev libc++abi-14-dev g++-11 googletest g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine64" ;;
  # pip install --no-build-isolation . of the Python package (Debian 13 on, where
  # scikit-build-core is packaged).
  pip) wanted="cmake g++ make python3-dev python3-numpy python3-pip python3-scikit-build-core" ;;
  *) echo "deps.sh: unknown target '$1'" >&2; exit 2 ;;
esac
# make bench reads its tables with Debian's Python, times numpy beside the modules
# and the Python package (python3-dev for it and its floor, Dask for its example),
# spreads examples/many_spectra.m over the cores with Octave's parallel package, and
# reads peak memory with GNU time.
if [ "${1:-test}" = bench ]; then wanted="$wanted python3 python3-numpy octave-parallel time"; fi

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing Debian packages:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing Debian packages:$missing" >&2
  echo "Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
