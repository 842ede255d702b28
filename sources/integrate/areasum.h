#pragma once

#include <cstdint>
#include <optional>

namespace tofspec {

// Integral of a spectrum between xlo and xhi (an omitted limit is that end of the
// data) into ans, its standard error into err. nx == ny is point data, integrated
// by integrate_1d_points; any other nx is histogram data, a density per unit of x,
// integrated by integrate_1d_hist (which needs nx == ny + 1). x has nx elements,
// y and e have ny (a negative count is 0). IERR comes back from the kernel: 0,
// integration_warning, or kernel_failure with ans = err = 0. With test_order the
// kernel also tests that the nx elements of x ascend, as it reads them: for an x
// that does not, IERR = abscissae_not_ascending, ans = err = 0 and nothing printed.
void areasum(std::int32_t& IERR, std::int32_t nx, std::int32_t ny, const double* x,
             const double* y, const double* e, std::optional<double> xlo,
             std::optional<double> xhi, double& ans, double& err,
             bool test_order = false);

} // namespace tofspec
