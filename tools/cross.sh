#!/bin/sh
# One platform of `make cross`: configures and builds what that platform needs in
# <folder>/<platform> and runs its tests there, its whole output going to
# <folder>/<platform>.log; prints one line saying what ran, and the log's end when
# something failed. The builds take their parallelism from make's job server
# (make cross runs the platforms side by side).
#   tools/cross.sh clang|libcxx|arm64|windows|gcc11|x86-cpus <folder>
# With TOFSPEC_REFERENCE_BUILD naming the build folder of make test (g++, x86-64),
# the clang modules must give the bits of its modules, and the gateway tests of
# every platform the digests that its gateway tests give.
set -eu

platform=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
top=$(cd "$2" && pwd)
dir=$top/$platform
log=$top/$platform.log
gtest_source=/usr/src/googletest
modules=$(for g in "$root"/gateways/*.cpp; do basename "$g" .cpp; done)
# The installed GoogleTest is built with g++ against libstdc++; other standard
# libraries and other processors build it from Debian's sources with their own
# toolchain. Tests are listed when ctest runs, not after each build, so that
# nothing runs under an emulator during the build. The Python package is make
# test's, on this machine's Python only.
common="-DCMAKE_BUILD_TYPE=Release -DTOFSPEC_BENCH=OFF -DTOFSPEC_PYTHON_PACKAGE=OFF -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST"
start=$(date +%s)

configure() {
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$dir" $common "$@"
}
build() {
  cmake --build "$dir" --target "$@"
}
reference=${TOFSPEC_REFERENCE_BUILD:-}
# The reference build's digests of decoded calls (tests/gateway/platform_bits_test.cpp),
# for the gateway tests of this platform to compare with.
reference_digests() {
  if [ -n "$reference" ] && [ -x "$reference/tests/tofspec_gateway_tests" ]; then
    TOFSPEC_BITS_WRITE="$dir/bits-reference.txt" "$reference/tests/tofspec_gateway_tests" \
      --gtest_filter='PlatformBits.*' --gtest_brief=1 >/dev/null
    export TOFSPEC_BITS_COMPARE="$dir/bits-reference.txt"
    bits_note=$(note_of "${TOFSPEC_BITS_LIBM:-}")
  fi
}
bits_note=""
# What the gateway tests' line says of the digests, given the modules whose C
# library values are compared within the tolerance.
note_of() {
  echo " (with the bits of the x86-64 g++ build${1:+; C library values of $1 within 1e-12})"
}

# Runs one GoogleTest program (through an emulator when given) and keeps its count.
gtest() {
  name=$1
  shift
  "$@" --gtest_brief=1 >"$dir/$name.out" 2>&1 || {
    cat "$dir/$name.out"
    return 1
  }
  cat "$dir/$name.out"
  count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\./\1/p' "$dir/$name.out")
  width=$(sed -n 's/^Vector width: //p' "$dir/$name.out")
  ran="$ran, $name ${count:-?} passed${width:+ at $width}"
  case $name in gateway*) ran="$ran$bits_note" ;; esac
}

# The unit and gateway tests on x86-64 processors without AVX-512 (which
# qemu-user lacks), the vector width picked as users get it, with no
# TOFSPEC_VECTOR_WIDTH: qemu64 has no AVX at all (baseline), Haswell-noTSX AVX2.
# A loop built for a width the processor lacks ends there with an illegal
# instruction.
# glibc's exp and log (gridlay's logarithmic boundaries) have one build for
# processors with FMA and one for those without, qemu64 among them, whose last
# bits differ: there gridlay's values are compared within the tolerance.
under_cpus() {
  for cpu in qemu64 Haswell-noTSX; do
    gtest "unit-$cpu" env -u TOFSPEC_VECTOR_WIDTH qemu-x86_64 -cpu $cpu "$dir/tests/tofspec_tests"
    libm=${TOFSPEC_BITS_LIBM:-}
    [ $cpu = qemu64 ] && libm=gridlay
    note=$bits_note
    [ -n "$bits_note" ] && bits_note=$(note_of "$libm")
    gtest "gateway-$cpu" env -u TOFSPEC_VECTOR_WIDTH TOFSPEC_BITS_LIBM="$libm" \
      qemu-x86_64 -cpu $cpu "$dir/tests/tofspec_gateway_tests"
    bits_note=$note
  done
}

run() {
  ran=""
  case $platform in
    clang)
      # Modules, unit, gateway and Octave tests, with clang++ and libstdc++.
      configure -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
      # shellcheck disable=SC2046
      build tofspec_tests tofspec_gateway_tests $(for m in $modules; do echo "${m}_mex ${m}_help"; done)
      gtest unit "$dir/tests/tofspec_tests"
      reference_digests
      gtest gateway "$dir/tests/tofspec_gateway_tests"
      under_cpus
      (cd "$dir" && ctest --output-on-failure -R '^octave\.' >"$dir/octave.out" 2>&1) || {
        cat "$dir/octave.out"
        return 1
      }
      ran="$ran, Octave $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)/\1/p' "$dir/octave.out") scripts passed"
      # The same bits as the g++ build's modules (make test's), where there is one.
      if [ -n "$reference" ] && [ -d "$reference/mex" ]; then
        octave-cli --no-history --quiet --norc --path "$dir/mex" \
          --path "$root/tests/octave/support" --path "$root/tests/toolbox" \
          --eval "same_bits_as('$reference/mex', 'clang++'); finish_tests()" >"$dir/bits.out" 2>&1 || {
          cat "$dir/bits.out"
          return 1
        }
        ran="$ran, the bits of the g++ modules on $(sed -n 's/^\([0-9]*\) passed, 0 failed$/\1/p' "$dir/bits.out") outputs"
      fi
      what="clang++ $(clang++ -dumpversion) with libstdc++: modules for Octave"
      ;;
    libcxx)
      configure -DTOFSPEC_MEX=OFF -DTOFSPEC_GTEST_SOURCE=$gtest_source \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
        -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++ \
        -DCMAKE_MODULE_LINKER_FLAGS=-stdlib=libc++
      build tofspec_tests tofspec_gateway_tests
      gtest unit "$dir/tests/tofspec_tests"
      reference_digests
      gtest gateway "$dir/tests/tofspec_gateway_tests"
      what="clang++ $(clang++ -dumpversion) with libc++"
      ;;
    arm64)
      configure -DTOFSPEC_MEX=OFF -DTOFSPEC_GTEST_SOURCE=$gtest_source \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
      build tofspec_tests tofspec_gateway_tests
      qemu="qemu-aarch64 -L /usr/aarch64-linux-gnu"
      # shellcheck disable=SC2086
      gtest unit $qemu "$dir/tests/tofspec_tests"
      reference_digests
      # shellcheck disable=SC2086
      gtest gateway $qemu "$dir/tests/tofspec_gateway_tests"
      what="aarch64-linux-gnu-g++ $(aarch64-linux-gnu-g++ -dumpfullversion), run under qemu-aarch64"
      ;;
    windows)
      # Wine without a screen, its prefix in the build folder, MinGW's runtime
      # DLLs on its path for the test programs (the modules carry their own).
      export WINEPREFIX="$dir/wine" WINEDEBUG=-all DISPLAY=
      gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
      export WINEPATH="$gcc_dlls;/usr/x86_64-w64-mingw32/lib"
      configure -DTOFSPEC_MEX=OFF -DTOFSPEC_WINDOWS_MEX=ON -DTOFSPEC_GTEST_SOURCE=$gtest_source \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
      build tofspec_windows_modules tofspec_tests tofspec_gateway_tests \
        tofspec_gateway_tests_wide tofspec_wine_hosts
      # MinGW-w64's pow, sin and cos (axisconv's coefficients) and its exp and log
      # (gridlay's logarithmic boundaries) differ from glibc's in their last bits.
      export TOFSPEC_BITS_LIBM=axisconv,gridlay
      wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
      gtest unit "$wine" "$dir/tests/tofspec_tests.exe"
      reference_digests
      gtest gateway "$wine" "$dir/tests/tofspec_gateway_tests.exe"
      wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
      "$wineserver" -k 2>/dev/null || true
      # Each module exports mexFunction alone and needs no DLL but the system's
      # and its host's: the C++ runtime is inside it.
      built=0
      for module in "$dir/mex-windows/octave"/*.mex "$dir/mex-windows/matlab"/*.mexw64; do
        table=$(x86_64-w64-mingw32-objdump -p "$module")
        exports=$(echo "$table" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^[[:space:]]*\[ *[0-9]*\] \([A-Za-z_]*\)$/\1/p')
        dlls=$(echo "$table" | sed -n 's/^.*DLL Name: //p' | sort -u | tr '\n' ' ')
        case $module in
          *.mex) host_dlls="$(sed -n 's/^TOFSPEC_OCTAVE_DLL:STRING=//p' "$dir/CMakeCache.txt")" ;;
          *) host_dlls="libmex.dll libmx.dll" ;;
        esac
        for dll in $dlls; do
          case " KERNEL32.dll msvcrt.dll $host_dlls " in
            *" $dll "*) ;;
            *)
              echo "$module needs $dll"
              return 1
              ;;
          esac
        done
        if [ "$exports" != mexFunction ]; then
          echo "$module exports more than mexFunction:" $exports
          return 1
        fi
        built=$((built + 1))
      done
      # The same modules loaded and called, on stand-ins of their hosts' DLLs.
      sh "$root/tools/wine_modules.sh" "$dir" "$wine" >"$dir/wine-modules.out" 2>&1 || {
        cat "$dir/wine-modules.out"
        return 1
      }
      "$wineserver" -k 2>/dev/null || true
      ran="$ran, $(tail -n 1 "$dir/wine-modules.out")"
      what="x86_64-w64-mingw32-g++-posix $(x86_64-w64-mingw32-g++-posix -dumpfullversion) under $("$wine" --version): $built modules (.mex, .mexw64) exporting mexFunction alone"
      ;;
    gcc11)
      configure -DTOFSPEC_MEX=OFF -DCMAKE_CXX_COMPILER=g++-11 -DCMAKE_C_COMPILER=gcc-11
      build tofspec_tests
      gtest unit "$dir/tests/tofspec_tests"
      what="g++-11 $(g++-11 -dumpfullversion), the oldest compiler promised"
      ;;
    x86-cpus)
      # The g++ build's tests on the processors of under_cpus.
      configure -DTOFSPEC_MEX=OFF
      build tofspec_tests tofspec_gateway_tests
      reference_digests
      under_cpus
      what="g++ $(g++ -dumpfullversion) under $(qemu-x86_64 --version | sed -n 's/^qemu-x86_64 version \([0-9.]*\).*/qemu-x86_64 \1/p')"
      ;;
    *)
      echo "cross.sh: unknown platform '$platform'" >&2
      return 2
      ;;
  esac
  printf '%s%s\n' "$what" "$ran" >"$dir/summary.txt"
}

# Not in the condition of an if, where the shell would ignore set -e in run.
set +e
(
  set -e
  run
) >"$log" 2>&1
status=$?
set -e
if [ $status -eq 0 ]; then
  echo "cross $platform, $(($(date +%s) - start)) s: $(cat "$dir/summary.txt")"
else
  echo "cross $platform: FAILED after $(($(date +%s) - start)) s; the end of $log:"
  tail -n 40 "$log"
  exit 1
fi
