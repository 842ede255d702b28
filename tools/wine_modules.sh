#!/bin/sh
# The shipped Windows modules, loaded and called under Wine: the gateway tests
# (tests/gateway/, decoded calls and their digests included) run on the eight
# .mex files through stand-ins of Octave's interpreter DLL, and on the eight
# .mexw64 files through stand-ins of MATLAB's libmx.dll and libmex.dll
# (tests/testhost/wine_hosts.cmake). Each stand-in DLL must export exactly the
# host functions that the modules import from it. Called by tools/cross.sh in
# its windows build, with Wine set up (WINEPREFIX, WINEPATH); TOFSPEC_BITS_COMPARE,
# when set, names the digests the decoded calls must give.
#   tools/wine_modules.sh <build folder> <wine>
# Prints one line: what ran for each host.
set -eu

dir=$1
wine=$2
objdump=x86_64-w64-mingw32-objdump
octave_dll=$(sed -n 's/^TOFSPEC_OCTAVE_DLL:STRING=//p' "$dir/CMakeCache.txt")

# The functions that file exports, or (with a DLL's name) imports from that DLL.
exports() {
  "$objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] \([A-Za-z_0-9]*\)$/\1/p' | sort -u
}
imports() {
  "$objdump" -p "$1" | awk -v dll="$2" '
    /DLL Name:/ { inside = ($3 == dll); next }
    inside && NF == 0 { inside = 0 }
    inside && $2 ~ /^[0-9]+$/ && NF == 3 { print $3 }' | sort -u
}

summary=""
# host, test program, module suffix, stand-in DLLs
for host in octave matlab; do
  case $host in
    octave)
      tests=tofspec_gateway_tests.exe suffix=.mex dlls=$octave_dll
      ;;
    *)
      tests=tofspec_gateway_tests_wide.exe suffix=.mexw64 dlls="libmx.dll libmex.dll"
      ;;
  esac
  modules="$dir/mex-windows/$host"
  for dll in $dlls; do
    wanted=$(for m in "$modules"/*"$suffix"; do imports "$m" "$dll"; done | sort -u)
    given=$(exports "$dir/wine-hosts/$host/$dll")
    if [ -z "$wanted" ] || [ "$wanted" != "$given" ]; then
      echo "wine_modules.sh: the stand-in $dll does not export exactly what the $host" \
        "modules import from it"
      echo "imported: $(echo "$wanted" | tr '\n' ' ')"
      echo "exported: $(echo "$given" | tr '\n' ' ')"
      exit 1
    fi
  done
  out="$dir/wine-$host.out"
  # The stand-in host DLLs first: the modules find their host's DLLs on the path.
  WINEPATH="$dir/wine-hosts/$host;$WINEPATH" TOFSPEC_MODULE_DIR="$modules" \
    TOFSPEC_MODULE_SUFFIX="$suffix" "$wine" "$dir/tests/$tests" --gtest_brief=1 \
    >"$out" 2>&1 || {
    cat "$out"
    exit 1
  }
  count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\./\1/p' "$out")
  n=0
  for m in "$modules"/*"$suffix"; do n=$((n + 1)); done
  summary="$summary${summary:+, }$n $suffix on a stand-in $(echo "$dlls" | sed 's/ / and /g') ${count:-?} passed"
done
digests=""
if [ -n "${TOFSPEC_BITS_COMPARE:-}" ]; then
  digests=" (with the bits of the x86-64 g++ build${TOFSPEC_BITS_LIBM:+; C library values of $TOFSPEC_BITS_LIBM within 1e-12})"
fi
echo "the shipped modules loaded and called by the gateway tests: $summary$digests"
