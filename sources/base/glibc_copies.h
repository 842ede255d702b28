#pragma once
// What the project's exp and log (base/portable_exp.h, base/portable_log.h) share
// to give the bits of glibc's: its two copies of each differ only in whether a
// multiply-add is rounded once or twice, and glibc picks one by processor.

#include "base/portability.h"
#include "base/vector_width.h"

#include <cmath>

namespace tofspec {

// a b + c, rounded once where glibc's copy fuses it and twice where it does not.
template <bool fused>
[[gnu::always_inline]] inline double mul_add(double a, double b, double c) {
  if constexpr (fused)
    return std::fma(a, b, c);
  else
    return a * b + c;
}

// Whether glibc runs its fused copy here: on x86-64 where FMA and AVX2 are usable,
// and always elsewhere (ARM64, where FMA is part of the base instruction set).
inline bool glibc_fuses() {
#if TOFSPEC_HAS_CPUID
  return processor_has_fma();
#else
  return true;
#endif
}

} // namespace tofspec
