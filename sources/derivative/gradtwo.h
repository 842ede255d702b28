#pragma once

#include <cstdint>

namespace tofspec {

// Second derivative of a spectrum; data, lengths and test_x as for gradone.
// IERR comes back from deriv_2_1d.
void gradtwo(std::int32_t& IERR, std::int32_t nx, std::int32_t ny, const double* x,
             const double* y, const double* e, double* yd, double* ed,
             bool test_x = false);

} // namespace tofspec
