#include "rebin/spectrum_rebin.h"

#include "rebin/rebin_1d_hist.h"

#include <span>

namespace tofspec {

namespace {
// Lengths are computed in 64 bits so that nx - 1 cannot overflow.
std::size_t length(std::int64_t n) {
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}
} // namespace

void spectrum_rebin(std::int32_t& IERR, std::int32_t nx, const double* x, const double* y,
                    const double* e, std::int32_t nxout, const double* xout, double* yout,
                    double* eout, bool test_order) {
  const std::size_t n = length(std::int64_t{nx} - 1), m = length(std::int64_t{nxout} - 1);
  rebin_1d_hist(IERR, std::span<const double>(x, length(nx)),
                std::span<const double>(y, n), std::span<const double>(e, n),
                std::span<const double>(xout, length(nxout)), std::span<double>(yout, m),
                std::span<double>(eout, m), test_order);
}

} // namespace tofspec
