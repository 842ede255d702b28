#pragma once
// What the two derivative kernels share: their size checks (texts included),
// their end points and the steps around their inner points.

#include "base/kernel_status.h"

#include <cstdint>
#include <span>
#include <type_traits>

namespace tofspec {

// True when y, e, yd and ed all have the length of x. Otherwise prints the first
// mismatch's line, sets IERR to kernel_failure and gives false.
bool deriv_sizes_match(std::int32_t& IERR, std::span<const double> x,
                       std::span<const double> y, std::span<const double> e,
                       std::span<double> yd, std::span<double> ed);

// With test_x, whether x holds a NaN and the sizes disagree: the NaN is the
// call's failure, before the sizes', which are then not printed.
bool nan_before_sizes(std::span<const double> x, std::span<const double> y,
                      std::span<const double> e, std::span<double> yd,
                      std::span<double> ed, bool test_x);

// With test_x, whether one of the first two elements of x (all it has when it
// has fewer) is NaN: the elements that the inner points' tests of x(i + 1) do
// not reach.
bool nan_in_first_two(std::span<const double> x, bool test_x);

// The first and last points get value 0 and error 0, in that order.
void zero_end_points(std::span<double> yd, std::span<double> ed);

// A kernel's call: the sizes checked, the end points zeroed, and the inner points
// (of x with more than two) computed by inner(std::bool_constant<test_x>), which
// tells whether it met a NaN in x. A NaN in x, when tested, is the call's failure.
template <class Inner>
void differentiate_points(std::int32_t& IERR, std::span<const double> x,
                          std::span<const double> y, std::span<const double> e,
                          std::span<double> yd, std::span<double> ed, bool test_x,
                          Inner inner) {
  if (nan_before_sizes(x, y, e, yd, ed, test_x)) {
    IERR = abscissae_nan;
    return;
  }
  if (!deriv_sizes_match(IERR, x, y, e, yd, ed))
    return;
  zero_end_points(yd, ed);
  bool nan = nan_in_first_two(x, test_x);
  if (x.size() > 2)
    nan |= test_x ? inner(std::true_type{}) : inner(std::false_type{});
  if (nan)
    IERR = abscissae_nan;
}

} // namespace tofspec
