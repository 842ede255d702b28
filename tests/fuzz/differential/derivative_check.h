#pragma once
// deriv_1_1d and deriv_2_1d against their two-pass references: abscissae with
// repeated, decreasing and special values, every length around the widths.

#include "base/kernel_status.h"
#include "kernel_input.h"
#include "remark_capture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fuzzing {

using DerivativeKernel = void (*)(std::int32_t&, std::span<const double>,
                                  std::span<const double>, std::span<const double>,
                                  std::span<double>, std::span<double>, bool);
using DerivativeReference = void (*)(const std::vector<double>&,
                                     const std::vector<double>&,
                                     const std::vector<double>&, std::vector<double>&,
                                     std::vector<double>&);

inline void check_derivative(DerivativeKernel kernel, DerivativeReference reference,
                             std::span<const std::uint8_t> bytes) {
  using tofspec::testing::NanBits;
  KernelInput in(bytes);
  const std::size_t n = in.length();
  const std::vector<double> x = in.flag() ? in.boundaries(n) : in.data(n);
  const std::vector<double> y = in.data(n), e = in.data(n);
  // Now and then one array of another length: refused, nothing written.
  const std::size_t wrong = in.pick(8);
  std::vector<double> yd(wrong == 1 ? n + 1 : n, -1),
      ed(wrong == 2 && n > 0 ? n - 1 : n, -1);
  const std::int32_t before = static_cast<std::int32_t>(in.pick(3)) - 1;
  std::int32_t IERR = before;
  tofspec::testing::clear_remarks();
  kernel(IERR, x, y, e, yd, ed, false);
  const auto lines = tofspec::testing::remarks();
  const std::string inputs = "x " + show(x) + "\ny " + show(y) + "\ne " + show(e);
  const bool sizes_fit = n > 0 && yd.size() == n && ed.size() == n;
  if (!sizes_fit) {
    // A length that does not fit, or no points at all.
    if (n > 0 && (IERR != tofspec::kernel_failure || lines.size() != 1))
      differ("a length that does not fit is not refused with one line", inputs);
    return;
  }
  if (IERR != before || !lines.empty())
    differ("status or printed lines on success", inputs);
  std::vector<double> want_yd(n), want_ed(n);
  reference(x, y, e, want_yd, want_ed);
  std::string d = difference("yd", yd, want_yd, NanBits::as_one);
  if (d.empty())
    d = difference("ed", ed, want_ed, NanBits::as_one);
  if (!d.empty())
    differ(d, inputs);
}

} // namespace fuzzing
