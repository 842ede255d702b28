#pragma once

#include <cstdint>
#include <span>

namespace tofspec {

// First derivative of y(x) with errors: at each inner point the slope of the
// parabola through it and its two neighbours; the first and last points get 0.
// All five arrays must have the length of x, else one remark line, IERR =
// kernel_failure and nothing written. IERR is untouched on success. Spacings are
// not checked: decreasing abscissae give errors of negative sign, zero spacings
// IEEE infinities or NaNs. With test_x the kernel also tests x for NaN as it
// reads it: a NaN sets IERR = abscissae_nan, with nothing printed (not even for
// sizes that disagree) and no result in yd and ed.
void deriv_1_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed,
                bool test_x = false);

} // namespace tofspec
