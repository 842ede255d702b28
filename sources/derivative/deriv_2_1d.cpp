#include "derivative/deriv_2_1d.h"

#include "base/portability.h"
#include "base/vector_width.h"
#include "derivative/deriv_sizes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tofspec {

namespace {

#if TOFSPEC_HAS_VECTOR_TYPES
// Eight doubles as one value: one vector register where the processor has them,
// several otherwise. Each operation on them is the scalar operation lane by lane.
using Eight = double __attribute__((vector_size(64)));
constexpr std::size_t lanes = 8;
#endif

// The inner points 1 to n - 2 of arrays of n > 2 points. With test, whether
// x(i + 1) of one of them is NaN.
template <bool test>
[[gnu::always_inline]] inline bool
inner_points(std::span<const double> x, std::span<const double> y,
             std::span<const double> e, std::span<double> yd, std::span<double> ed,
             std::size_t n) {
  // Value and error share one pass (neither feeds the other). A spacing's slope
  // and reciprocal are the right-hand ones of one point and the left-hand ones
  // of the next, with the same operands, so each is divided out once and handed
  // on: five divisions a point instead of seven, and the same results.
  const double first_spacing = x[1] - x[0];
  double slope_left = (y[1] - y[0]) / first_spacing;
  double inverse_left = 1.0 / first_spacing;
  std::uint64_t nan = 0;
  std::size_t i = 1;
#if TOFSPEC_HAS_VECTOR_TYPES
  // Eight points at a time: the right-hand slopes and reciprocals of eight points
  // moved one lane up, the last of the eight before entering at the bottom, are
  // their left-hand ones.
  if (n - 1 > lanes) {
    Eight slopes_before{}, inverses_before{};
    decltype(Eight{} != Eight{}) nan_lanes{};
    slopes_before[lanes - 1] = slope_left;
    inverses_before[lanes - 1] = inverse_left;
    for (; i + lanes < n; i += lanes) {
      Eight x_left, x_here, x_right, y_here, y_right, e_left, e_here, e_right;
      std::memcpy(&x_left, &x[i - 1], sizeof(Eight));
      std::memcpy(&x_here, &x[i], sizeof(Eight));
      std::memcpy(&x_right, &x[i + 1], sizeof(Eight));
      std::memcpy(&y_here, &y[i], sizeof(Eight));
      std::memcpy(&y_right, &y[i + 1], sizeof(Eight));
      std::memcpy(&e_left, &e[i - 1], sizeof(Eight));
      std::memcpy(&e_here, &e[i], sizeof(Eight));
      std::memcpy(&e_right, &e[i + 1], sizeof(Eight));
      if constexpr (test)
        nan_lanes |= x_right != x_right;
      const Eight dx_left = x_here - x_left, dx_right = x_right - x_here;
      const Eight slopes = (y_right - y_here) / dx_right;
      const Eight inverses = 1.0 / dx_right;
      const Eight slopes_left =
          __builtin_shufflevector(slopes_before, slopes, 7, 8, 9, 10, 11, 12, 13, 14);
      const Eight inverses_left =
          __builtin_shufflevector(inverses_before, inverses, 7, 8, 9, 10, 11, 12, 13, 14);
      const Eight span = 2.0 / (dx_left + dx_right);
      const Eight values = (slopes - slopes_left) * span;
      const Eight middle = (inverses_left + inverses) * e_here;
      const Eight right = e_right / dx_right, left = e_left / dx_left;
      Eight errors = left * left + (middle * middle + right * right);
      Eight span_size = span;
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        errors[lane] = std::sqrt(errors[lane]);
        span_size[lane] = span[lane] < 0 ? -span[lane] : span[lane];
      }
      errors *= span_size;
      std::memcpy(&yd[i], &values, sizeof(Eight));
      std::memcpy(&ed[i], &errors, sizeof(Eight));
      slopes_before = slopes;
      inverses_before = inverses;
    }
    slope_left = slopes_before[lanes - 1];
    inverse_left = inverses_before[lanes - 1];
    for (std::size_t lane = 0; lane < lanes; ++lane)
      nan |= static_cast<std::uint64_t>(nan_lanes[lane] != 0);
  }
#endif
  for (; i + 1 < n; ++i) {
    if constexpr (test)
      nan |= static_cast<std::uint64_t>(x[i + 1] != x[i + 1]);
    const double dx_left = x[i] - x[i - 1], dx_right = x[i + 1] - x[i];
    const double slope_right = (y[i + 1] - y[i]) / dx_right;
    const double inverse_right = 1.0 / dx_right;
    const double span = 2.0 / (dx_left + dx_right);
    yd[i] = (slope_right - slope_left) * span;
    const double middle = (inverse_left + inverse_right) * e[i];
    const double right = e[i + 1] / dx_right;
    const double left = e[i - 1] / dx_left;
    // An error is a size: on descending x the span is negative, its size is not.
    ed[i] = std::sqrt(left * left + (middle * middle + right * right)) *
            (span < 0 ? -span : span);
    slope_left = slope_right;
    inverse_left = inverse_right;
  }
  return nan != 0;
}

} // namespace

void deriv_2_1d(std::int32_t& IERR, std::span<const double> x, std::span<const double> y,
                std::span<const double> e, std::span<double> yd, std::span<double> ed,
                bool test_x) {
  differentiate_points(IERR, x, y, e, yd, ed, test_x, [&](auto test) {
    return dispatch(
        [&] { return inner_points<decltype(test)::value>(x, y, e, yd, ed, x.size()); });
  });
}

} // namespace tofspec
