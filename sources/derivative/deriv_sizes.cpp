#include "derivative/deriv_sizes.h"

#include "base/first_nan.h"
#include "base/kernel_status.h"
#include "base/remark.h"
#include "derivative/derivative_texts.h"

#include <algorithm>

namespace tofspec {

bool deriv_sizes_match(std::int32_t& IERR, std::span<const double> x,
                       std::span<const double> y, std::span<const double> e,
                       std::span<double> yd, std::span<double> ed) {
  const std::size_t n = x.size();
  const char* mismatch = nullptr;
  if (y.size() != n)
    mismatch = texts::deriv_1_1d::x_and_signal;
  else if (e.size() != n)
    mismatch = texts::deriv_1_1d::x_and_error;
  else if (yd.size() != n)
    mismatch = texts::deriv_1_1d::x_and_output_signal;
  else if (ed.size() != n)
    mismatch = texts::deriv_1_1d::x_and_output_error;
  if (mismatch == nullptr)
    return true;
  remark(mismatch);
  IERR = kernel_failure;
  return false;
}

bool nan_before_sizes(std::span<const double> x, std::span<const double> y,
                      std::span<const double> e, std::span<double> yd,
                      std::span<double> ed, bool test_x) {
  const std::size_t n = x.size();
  const bool agree = y.size() == n && e.size() == n && yd.size() == n && ed.size() == n;
  return test_x && !agree && first_nan(x) != n;
}

bool nan_in_first_two(std::span<const double> x, bool test_x) {
  if (!test_x)
    return false;
  const std::span<const double> first = x.first(std::min<std::size_t>(x.size(), 2));
  return first_nan(first) != first.size();
}

void zero_end_points(std::span<double> yd, std::span<double> ed) {
  if (yd.empty())
    return;
  yd.front() = 0;
  ed.front() = 0;
  yd.back() = 0;
  ed.back() = 0;
}

} // namespace tofspec
