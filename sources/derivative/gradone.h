#pragma once

#include <cstdint>

namespace tofspec {

// First derivative of a spectrum: point data when nx == ny, else histogram data
// differentiated at the centres of its first ny bins. x has nx (point) or ny + 1
// (histogram) elements; y, e, yd, ed have ny. IERR comes back from deriv_1_1d;
// test_x as for differentiate_spectrum.
void gradone(std::int32_t& IERR, std::int32_t nx, std::int32_t ny, const double* x,
             const double* y, const double* e, double* yd, double* ed,
             bool test_x = false);

} // namespace tofspec
