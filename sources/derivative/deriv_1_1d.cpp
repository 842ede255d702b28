#include "derivative/deriv_1_1d.h"

#include "base/vector_width.h"
#include "derivative/deriv_sizes.h"

#include <cmath>
#include <cstdint>

namespace tofspec {

namespace {

// The inner points 1 to n - 2 of arrays of n > 2 points. With test, whether
// x(i + 1) of one of them is NaN (a whole-number flag, so that the loop still
// vectorises).
template <bool test>
[[gnu::always_inline]] inline bool inner_points(const double* x, const double* y,
                                                const double* e, double* yd, double* ed,
                                                std::size_t n) {
  std::uint64_t nan = 0;
  // Spacings are formed where they are used rather than kept in a work array,
  // and value and error share one pass (neither feeds the other): the same
  // operations on the same operands, so the same results, with less memory
  // traffic and two divisions fewer per point.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if constexpr (test)
      nan |= static_cast<std::uint64_t>(x[i + 1] != x[i + 1]);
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
  return nan != 0;
}

} // namespace

void deriv_1_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed,
                bool test_x) {
  differentiate_points(IERR, x, y, e, yd, ed, test_x, [&](auto test) {
    return dispatch([&] {
      return inner_points<decltype(test)::value>(x.data(), y.data(), e.data(), yd.data(),
                                                 ed.data(), x.size());
    });
  });
}

} // namespace tofspec
