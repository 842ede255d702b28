#include "derivative/deriv_1_1d.h"

#include "base/portability.h"
#include "derivative/deriv_sizes.h"

#include <cmath>

namespace tofspec {

TOFSPEC_VECTOR_CLONES void deriv_1_1d(std::int32_t& IERR, std::span<const double> x,
                                      std::span<const double> y,
                                      std::span<const double> e, std::span<double> yd,
                                      std::span<double> ed) {
  if (!deriv_sizes_match(IERR, x, y, e, yd, ed))
    return;
  const std::size_t n = x.size();
  zero_end_points(yd, ed);
  if (n <= 2)
    return;
  // Spacings are formed where they are used rather than kept in a work array,
  // and value and error share one pass (neither feeds the other): the same
  // operations on the same operands, so the same results, with less memory
  // traffic and two divisions fewer per point.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double dx_left = x[i] - x[i - 1], dx_right = x[i + 1] - x[i];
    const double r = dx_left / dx_right;
    const double span = 1.0 / (dx_left + dx_right);
    yd[i] = ((y[i] - y[i - 1]) / r + (y[i + 1] - y[i]) * r) * span;
    const double left = e[i - 1] / r;
    const double middle = (r - 1.0 / r) * e[i];
    const double right = r * e[i + 1];
    // An error is a size: on descending x the span is negative, its size is not.
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            (span < 0 ? -span : span);
  }
}

} // namespace tofspec
