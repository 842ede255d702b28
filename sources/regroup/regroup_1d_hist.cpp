#include "regroup/regroup_1d_hist.h"

#include "base/kernel_status.h"
#include "base/lower_index.h"
#include "base/portability.h"
#include "base/remark.h"
#include "base/upper_index.h"
#include "base/vector_width.h"
#include "regroup/regroup_fill_walk.h"
#include "regroup/regroup_texts.h"

#include <algorithm>
#include <string_view>

namespace tofspec {

namespace {

using regroup::Grouping;

// Counting walk over the boundaries first..last (from 0): a new bin opens at its
// start boundary and closes at the first later boundary reaching the target.
// Four boundaries are first tested together against the open bin's target, so
// that a wide merge passes them with one decision, not four. The rule is a
// template argument and the count a local, so that a closing costs one operation
// for the next target and no store. Marking a closing unlikely keeps clang from
// turning the four tests into selects, a chain through the target that each
// boundary waits for; g++ branches either way.
template <bool logarithmic>
TOFSPEC_OWN_LAYOUT Grouping count_bins(double DX, const double* x, std::size_t first,
                                       std::size_t last) {
  const auto target_of = [DX](double lower) {
    return logarithmic ? (1 - DX) * lower : lower + DX;
  };
  std::size_t bins = 0, start = first;
  double target = target_of(x[first]);
  const auto test = [&](std::size_t i) {
    if (x[i] >= target) [[unlikely]] {
      ++bins;
      start = i;
      target = target_of(x[i]);
    }
  };
  std::size_t j = first + 1;
  for (; j + 3 <= last; j += 4) {
    const double v0 = x[j], v1 = x[j + 1], v2 = x[j + 2], v3 = x[j + 3];
    if (!(v0 >= target || v1 >= target || v2 >= target || v3 >= target))
      continue;
    test(j);
    test(j + 1);
    test(j + 2);
    test(j + 3);
  }
  for (; j <= last; ++j)
    test(j);
  Grouping g;
  g.bins = static_cast<std::int64_t>(bins);
  g.end = start;
  return g;
}

template <bool logarithmic>
Grouping fill_bins(double DX, const double* x, std::size_t first, std::size_t last,
                   const double* y, const double* e, double* xout, double* yout,
                   double* eout, std::size_t room) {
  const regroup::RuleGrid<logarithmic> grid{DX, xout};
  return dispatch(
      [&] { return regroup::fill_walk(grid, x, first, last, y, e, yout, eout, room); });
}

void fail(std::int32_t& IERR, std::int32_t* NOUT, std::string_view message) {
  remark_in_buffer(message);
  if (NOUT != nullptr)
    *NOUT = 0;
  IERR = kernel_failure;
}

std::int64_t length(std::span<const double> a) {
  return static_cast<std::int64_t>(a.size());
}
std::int64_t length(std::span<double> a) {
  return static_cast<std::int64_t>(a.size());
}

} // namespace

void regroup_1d_hist(std::int32_t& IERR, double XMIN, double DX, double XMAX,
                     std::span<const double> XIN,
                     std::optional<std::span<const double>> YIN,
                     std::optional<std::span<const double>> EIN,
                     std::optional<std::span<double>> XOUT,
                     std::optional<std::span<double>> YOUT,
                     std::optional<std::span<double>> EOUT, std::int32_t* NOUT) {
  const std::int64_t nin = length(XIN) - 1;
  const bool have_y = YIN.has_value(), have_e = EIN.has_value();
  const int outputs =
      int{XOUT.has_value()} + int{YOUT.has_value()} + int{EOUT.has_value()};
  const bool filling = outputs == 3;
  const std::int64_t capacity =
      filling ? std::min({length(*XOUT) - 1, length(*YOUT), length(*EOUT)}) : 0;

  if (XMIN >= XMAX)
    return fail(IERR, NOUT, texts::regroup_1d_hist::limits_order);
  if (XMIN <= 0 && DX < 0)
    return fail(IERR, NOUT, texts::regroup_1d_hist::log_from_zero);
  if (have_y && have_e && (nin < 1 || length(*YIN) != nin || length(*EIN) != nin))
    return fail(IERR, NOUT, texts::regroup_1d_hist::input_sizes);
  if (have_y != have_e)
    return fail(IERR, NOUT, texts::regroup_1d_hist::inputs_incomplete);
  if (!have_y && !have_e && nin < 1)
    return fail(IERR, NOUT, texts::regroup_1d_hist::boundaries_length);
  if (filling && capacity < 1)
    return fail(IERR, NOUT, texts::regroup_1d_hist::output_sizes);
  if (filling && !have_y && !have_e)
    return fail(IERR, NOUT, texts::regroup_1d_hist::outputs_without_inputs);
  if (outputs == 1 || outputs == 2)
    return fail(IERR, NOUT, texts::regroup_1d_hist::outputs_incomplete);
  if (outputs == 0 && NOUT == nullptr)
    return fail(IERR, NOUT, texts::regroup_1d_hist::nothing_asked);

  // Positions from 1: imin the first boundary not below XMIN, imax the last not
  // above XMAX.
  const std::int32_t imin = LOWER_INDEX_DP(XIN, XMIN);
  const std::int32_t imax = UPPER_INDEX_DP(XIN, XMAX);
  if (!(imin != imax && imax != 0 && imin <= nin + 1))
    return fail(IERR, NOUT, texts::regroup_1d_hist::no_input_bins);

  const auto first = static_cast<std::size_t>(imin - 1);
  const auto last = static_cast<std::size_t>(imax - 1);
  Grouping g;
  if (filling) {
    const auto room = static_cast<std::size_t>(capacity);
    g = DX >= 0 ? fill_bins<false>(DX, XIN.data(), first, last, YIN->data(), EIN->data(),
                                   XOUT->data(), YOUT->data(), EOUT->data(), room)
                : fill_bins<true>(DX, XIN.data(), first, last, YIN->data(), EIN->data(),
                                  XOUT->data(), YOUT->data(), EOUT->data(), room);
  } else {
    g = DX >= 0 ? count_bins<false>(DX, XIN.data(), first, last)
                : count_bins<true>(DX, XIN.data(), first, last);
  }
  if (g.too_short)
    return fail(IERR, NOUT, texts::regroup_1d_hist::outputs_too_short);
  if (g.bins == 0)
    return fail(IERR, NOUT, texts::regroup_1d_hist::no_output_bins);
  if (NOUT != nullptr)
    *NOUT = static_cast<std::int32_t>(g.bins);
  if (filling)
    (*XOUT)[static_cast<std::size_t>(g.bins)] = XIN[g.end];
}

} // namespace tofspec
