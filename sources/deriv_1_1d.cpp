#include "deriv_1_1d.h"

#include "deriv_sizes.h"

#include <cmath>

namespace tofspec {

void deriv_1_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed) {
  if (!deriv_sizes_match(IERR, x, y, e, yd, ed))
    return;
  const std::size_t n = x.size();
  const std::vector<double> dx = spacings(x);
  zero_end_points(yd, ed);
  if (n <= 2)
    return;
  // r is the ratio of the left spacing to the right one.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double r = dx[i - 1] / dx[i];
    yd[i] = ((y[i] - y[i - 1]) / r + (y[i + 1] - y[i]) * r) * (1.0 / (dx[i - 1] + dx[i]));
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double r = dx[i - 1] / dx[i];
    const double left = e[i - 1] / r;
    const double middle = (r - 1.0 / r) * e[i];
    const double right = r * e[i + 1];
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            (1.0 / (dx[i - 1] + dx[i]));
  }
}

} // namespace tofspec
