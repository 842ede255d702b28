#include "derivative/gradone.h"

#include "derivative/deriv_1_1d.h"
#include "derivative/differentiate_spectrum.h"

namespace tofspec {

void gradone(std::int32_t& IERR, std::int32_t nx, std::int32_t ny, const double* x,
             const double* y, const double* e, double* yd, double* ed, bool test_x) {
  differentiate_spectrum(deriv_1_1d, IERR, nx, ny, x, y, e, yd, ed, test_x);
}

} // namespace tofspec
