#include "derivative/differentiate_spectrum.h"

#include "base/kernel_status.h"

#include <cstdint>

namespace tofspec {

void differentiate_spectrum(DerivativeKernel kernel, std::int32_t& IERR, std::int32_t nx,
                            std::int32_t ny, const double* x, const double* y,
                            const double* e, double* yd, double* ed, bool test_x) {
  const std::size_t n = ny < 0 ? 0 : static_cast<std::size_t>(ny);
  const std::span<const double> ys(y, n), es(e, n);
  const std::span<double> yds(yd, n), eds(ed, n);
  if (nx == ny) {
    kernel(IERR, std::span<const double>(x, n), ys, es, yds, eds, test_x);
    return;
  }
  std::vector<double> centres(n);
  // The boundaries' test for NaN rides on the pass that makes the centres (a
  // whole-number flag, so that the loop still vectorises).
  std::uint64_t nan = test_x && n > 0 && x[0] != x[0];
  for (std::size_t i = 0; i < n; ++i) {
    if (test_x)
      nan |= static_cast<std::uint64_t>(x[i + 1] != x[i + 1]);
    centres[i] = (x[i] + x[i + 1]) * 0.5;
  }
  if (nan != 0) {
    IERR = abscissae_nan;
    return;
  }
  kernel(IERR, centres, ys, es, yds, eds, false);
}

} // namespace tofspec
