#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace tofspec {

// Integral of point data between xlo and xhi, with its standard error, as the
// pair (integral, error). x, y and e have n elements, x ascending (checked only
// with test_order);
// the signal runs in straight lines between neighbouring points, and each point's
// error enters once with its whole weight in the integral; a weight of exactly 0
// (a limit on a point, repeated abscissae) adds nothing, not even a NaN or an
// infinity. An omitted limit is that end of the data. IERR is set to 0 on entry;
// a size or limit failure prints one remark line, sets IERR = kernel_failure and
// gives (0, 0); a limit beyond its own end of the data prints a warning line, sets
// IERR = integration_warning and is pulled in to x(1) or x(n).
// With test_order the kernel also tests that x ascends (first_not_ascending), as
// it reads it: for an x that does not, it prints nothing, sets IERR =
// abscissae_not_ascending and gives (0, 0), whatever else is wrong.
std::pair<double, double>
integrate_1d_points(std::int32_t& IERR, std::span<const double> x,
                    std::span<const double> y, std::span<const double> e,
                    std::optional<double> xlo, std::optional<double> xhi,
                    bool test_order = false);

} // namespace tofspec
