#include "rebin_1d_hist.h"

#include "kernel_status.h"
#include "remark.h"
#include "upper_index.h"

#include <algorithm>
#include <cmath>

namespace tofspec {

void rebin_1d_hist(std::int32_t& IERR, std::span<const double> x,
                   std::span<const double> y, std::span<const double> e,
                   std::span<const double> xout, std::span<double> yout,
                   std::span<double> eout) {
  const std::size_t n = y.size(), m = yout.size();
  if (n < 1 || x.size() != n + 1 || e.size() != n) {
    remark("Check sizes of input arrays (rebin_1d_hist)");
    IERR = kernel_failure;
    return;
  }
  if (m < 1 || xout.size() != m + 1 || eout.size() != m) {
    remark("Check sizes of output arrays (rebin_1d_hist)");
    IERR = kernel_failure;
    return;
  }
  std::fill(yout.begin(), yout.end(), 0.0);
  std::fill(eout.begin(), eout.end(), 0.0);
  IERR = 0;

  // Positions from 0 below: input bin i spans x[i] to x[i + 1], output bin j spans
  // xout[j] to xout[j + 1]. Start at the input bin holding the first output boundary
  // and the output bin holding the first input boundary.
  const std::int32_t i_from_1 = UPPER_INDEX_DP(x, xout[0]);
  const std::int32_t j_from_1 = UPPER_INDEX_DP(xout, x[0]);
  std::size_t i = static_cast<std::size_t>(std::max(i_from_1, 1) - 1);
  std::size_t j = static_cast<std::size_t>(std::max(j_from_1, 1) - 1);
  if (i == n || j == m)
    return;

  // i and j only move forward and stop at n - 1 and m - 1, so boundaries out of
  // order cannot take the walk outside the arrays. The sums of the current output
  // bin stay in registers until it is finished.
  double sum_y = 0, sum_e = 0;
  const auto finish = [&] {
    const double w = xout[j + 1] - xout[j];
    yout[j] = sum_y / w;
    eout[j] = std::sqrt(sum_e) / w;
    sum_y = 0;
    sum_e = 0;
  };
  for (;;) {
    const double lo = x[i] > xout[j] ? x[i] : xout[j];
    const double hi = x[i + 1] < xout[j + 1] ? x[i + 1] : xout[j + 1];
    const double d = hi - lo;
    sum_y += d * y[i];
    const double de = d * e[i];
    sum_e += de * de;
    if (x[i + 1] <= xout[j + 1]) {
      if (i == n - 1) {
        finish();
        return;
      }
      ++i;
    } else {
      finish();
      if (j == m - 1)
        return;
      ++j;
    }
  }
}

} // namespace tofspec
