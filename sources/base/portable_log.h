#pragma once
// log(x) as glibc's log (2.28 on) gives it on x86-64, for the C libraries whose
// log gives other bits: with portable_exp (base/portable_exp.h), gridlay's
// logarithmic boundaries and their count come out as on Linux. Like glibc, it
// fuses multiply-adds where the processor has FMA and AVX2 (always off x86-64).

#include "base/portability.h"

#include <cmath>

namespace tofspec {

// The routine itself, built on every platform (on Linux for its tests).
double portable_log(double x);

// What the kernels call: the C library's log where that is glibc's, else ours.
inline double libm_log(double x) {
#if TOFSPEC_GLIBC_LIBM
  return std::log(x);
#else
  return portable_log(x);
#endif
}

} // namespace tofspec
