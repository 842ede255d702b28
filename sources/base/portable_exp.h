#pragma once
// e^x as glibc's exp (2.28 on) gives it on x86-64, for the C libraries whose exp
// gives other bits (MinGW-w64's, on the x87 unit, and others): the modules of
// every platform then build gridlay's logarithmic boundaries with Linux's bits.
// glibc picks its copy by processor: fused multiply-adds where FMA and AVX2 are
// usable, separate multiplies and adds elsewhere; portable_exp picks the same
// way, and on processors other than x86-64 (where FMA is always there) fuses.

#include "base/portability.h"

#include <cmath>

namespace tofspec {

// The routine itself, built on every platform (on Linux for its tests).
double portable_exp(double x);

// What the kernels call: the C library's exp where that is glibc's, else ours.
inline double libm_exp(double x) {
#if TOFSPEC_GLIBC_LIBM
  return std::exp(x);
#else
  return portable_exp(x);
#endif
}

} // namespace tofspec
