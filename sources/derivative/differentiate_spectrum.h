#pragma once
// What gradone and gradtwo share: point or histogram data by the lengths, and
// bin centres in place of boundaries for histogram data.

#include <cstdint>
#include <span>
#include <vector>

namespace tofspec {

using DerivativeKernel = void (*)(std::int32_t&, std::span<const double>,
                                  std::span<const double>, std::span<const double>,
                                  std::span<double>, std::span<double>, bool);

// nx == ny is point data; any other nx is histogram data, of which the first ny + 1
// boundaries are read. y, e, yd and ed have ny elements (a negative count is 0).
// With test_x the x read is also tested for NaN as it is read: a NaN sets IERR =
// abscissae_nan, with nothing printed and no result in yd and ed.
void differentiate_spectrum(DerivativeKernel kernel, std::int32_t& IERR, std::int32_t nx,
                            std::int32_t ny, const double* x, const double* y,
                            const double* e, double* yd, double* ed, bool test_x = false);

} // namespace tofspec
