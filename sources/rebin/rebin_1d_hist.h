#pragma once

#include <cstdint>
#include <span>

namespace tofspec {

// Rebins histogram data (x: n + 1 boundaries, y and e: n densities and errors, n >= 1)
// onto the boundaries xout (m + 1 of them, yout and eout: m, m >= 1). Each output
// value is the overlap-weighted mean density over its bin; errors add in quadrature
// with the same weights. The full width of an output bin divides, so uncovered parts
// count as 0, and bins wholly outside x stay 0. A pair of bins whose overlap is
// exactly 0 adds nothing, so a NaN or an infinity reaches only the output bins its
// input bin overlaps. Sizes that do not fit give one remark line, IERR =
// kernel_failure and nothing written; otherwise IERR = 0. The order of the
// boundaries is checked only with test_order, as the walk reads them: when x or
// xout does not ascend (first_not_ascending), IERR = abscissae_not_ascending,
// nothing printed (not even for sizes that do not fit) and no result in yout
// and eout. No allocation.
void rebin_1d_hist(std::int32_t& IERR, std::span<const double> x,
                   std::span<const double> y, std::span<const double> e,
                   std::span<const double> xout, std::span<double> yout,
                   std::span<double> eout, bool test_order = false);

} // namespace tofspec
