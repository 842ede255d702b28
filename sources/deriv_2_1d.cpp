#include "deriv_2_1d.h"

#include "deriv_sizes.h"

#include <cmath>

namespace tofspec {

void deriv_2_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed) {
  if (!deriv_sizes_match(IERR, x, y, e, yd, ed))
    return;
  const std::size_t n = x.size();
  const std::vector<double> dx = spacings(x);
  zero_end_points(yd, ed);
  if (n <= 2)
    return;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double slopes = (y[i + 1] - y[i]) / dx[i] - (y[i] - y[i - 1]) / dx[i - 1];
    yd[i] = slopes * (2.0 / (dx[i - 1] + dx[i]));
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double middle = (1.0 / dx[i - 1] + 1.0 / dx[i]) * e[i];
    const double right = e[i + 1] / dx[i];
    const double left = e[i - 1] / dx[i - 1];
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            (2.0 / (dx[i - 1] + dx[i]));
  }
}

} // namespace tofspec
