#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace tofspec {

// Integral of histogram data between xlo and xhi, with its standard error, as the
// pair (integral, error). x holds the n + 1 bin boundaries (ascending,
// checked only with test_order) of the n bins of y and e. With distribution y is a
// density (a stretch of length w in bin k adds w * y(k)), else the content of each bin
// (it adds its share w / (x(k+1) - x(k)) of y(k)). A bin whose weight is exactly 0 (a
// limit on its boundary, a density bin of zero width) adds nothing, not even a NaN or an
// infinity. An omitted limit is that end of the data.
// IERR is set to 0 on entry; a size or limit failure prints one remark line, sets
// IERR = kernel_failure and gives (0, 0); a limit beyond its own end of the data
// prints a warning line, sets IERR = integration_warning and is pulled in to x(1)
// or x(n + 1).
// With test_order the kernel also tests that x ascends (first_not_ascending), as
// it reads it: for an x that does not, it prints nothing, sets IERR =
// abscissae_not_ascending and gives (0, 0), whatever else is wrong.
std::pair<double, double> integrate_1d_hist(std::int32_t& IERR, std::span<const double> x,
                                            std::span<const double> y,
                                            std::span<const double> e, bool distribution,
                                            std::optional<double> xlo,
                                            std::optional<double> xhi,
                                            bool test_order = false);

} // namespace tofspec
