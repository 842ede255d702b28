#pragma once

#include <cstdint>

namespace tofspec {

// Rebins histogram data x (nx boundaries), y and e (nx - 1 values each) onto the
// boundaries xout (nxout values), writing yout and eout (nxout - 1 values each).
// A negative length counts as 0. IERR and test_order as for rebin_1d_hist.
void spectrum_rebin(std::int32_t& IERR, std::int32_t nx, const double* x, const double* y,
                    const double* e, std::int32_t nxout, const double* xout, double* yout,
                    double* eout, bool test_order = false);

} // namespace tofspec
