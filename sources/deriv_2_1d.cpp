#include "deriv_2_1d.h"

#include "deriv_sizes.h"
#include "vector_clones.h"

#include <cmath>

namespace tofspec {

TOFSPEC_VECTOR_CLONES void deriv_2_1d(std::int32_t& IERR, std::span<const double> x,
                                      std::span<const double> y,
                                      std::span<const double> e, std::span<double> yd,
                                      std::span<double> ed) {
  if (!deriv_sizes_match(IERR, x, y, e, yd, ed))
    return;
  const std::size_t n = x.size();
  zero_end_points(yd, ed);
  if (n <= 2)
    return;
  // As in deriv_1_1d: spacings formed in place, value and error in one pass.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double dx_left = x[i] - x[i - 1], dx_right = x[i + 1] - x[i];
    const double span = 2.0 / (dx_left + dx_right);
    yd[i] = ((y[i + 1] - y[i]) / dx_right - (y[i] - y[i - 1]) / dx_left) * span;
    const double middle = (1.0 / dx_left + 1.0 / dx_right) * e[i];
    const double right = e[i + 1] / dx_right;
    const double left = e[i - 1] / dx_left;
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) * span;
  }
}

} // namespace tofspec
