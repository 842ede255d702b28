#include "regroup/regroup_1d_hist_onto.h"

#include "base/kernel_status.h"
#include "base/lower_index.h"
#include "base/remark.h"
#include "base/vector_width.h"
#include "regroup/regroup_fill_walk.h"
#include "regroup/regroup_texts.h"

#include <string_view>

namespace tofspec {

void regroup_1d_hist_onto(std::int32_t& IERR, std::span<const double> XIN,
                          std::span<const double> YIN, std::span<const double> EIN,
                          std::span<const double> XOUT, std::span<double> YOUT,
                          std::span<double> EOUT) {
  const auto fail = [&IERR](std::string_view message) {
    remark_in_buffer(message);
    IERR = kernel_failure;
  };
  const std::size_t nin = XIN.size() < 2 ? 0 : XIN.size() - 1;
  if (nin == 0 || YIN.size() != nin || EIN.size() != nin)
    return fail(texts::regroup_1d_hist_onto::input_sizes);
  const std::size_t bins = XOUT.size() < 2 ? 0 : XOUT.size() - 1;
  if (bins == 0 || YOUT.size() != bins || EOUT.size() != bins)
    return fail(texts::regroup_1d_hist_onto::output_sizes);
  // Where regroup_1d_hist's search for XMIN found the first new boundary: every
  // input boundary below XMIN lies below it, and it is the first not below XMIN.
  const auto first = static_cast<std::size_t>(LOWER_INDEX_DP(XIN, XOUT[0]) - 1);
  if (first == XIN.size() || !(XIN[first] == XOUT[0]))
    return fail(texts::regroup_1d_hist_onto::not_input_boundaries);
  const regroup::GivenGrid grid{XOUT.data(), bins};
  const regroup::Grouping g = dispatch([&] {
    return regroup::fill_walk(grid, XIN.data(), first, nin, YIN.data(), EIN.data(),
                              YOUT.data(), EOUT.data(), bins);
  });
  if (static_cast<std::size_t>(g.bins) != bins || !(XIN[g.end] == XOUT[bins]))
    return fail(texts::regroup_1d_hist_onto::not_input_boundaries);
}

} // namespace tofspec
