#pragma once

#include <cstdint>
#include <span>

namespace tofspec {

// Second derivative of y(x) with errors: at each inner point that of the parabola
// through it and its two neighbours; the first and last points get 0. Sizes,
// their messages (which name deriv_1_1d), IERR and test_x as for deriv_1_1d.
void deriv_2_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed,
                bool test_x = false);

} // namespace tofspec
