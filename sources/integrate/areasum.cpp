#include "integrate/areasum.h"

#include "integrate/integrate_1d_hist.h"
#include "integrate/integrate_1d_points.h"

#include <span>

namespace tofspec {

void areasum(std::int32_t& IERR, std::int32_t nx, std::int32_t ny, const double* x,
             const double* y, const double* e, std::optional<double> xlo,
             std::optional<double> xhi, double& ans, double& err, bool test_order) {
  const auto count = [](std::int32_t m) {
    return m < 0 ? std::size_t{0} : static_cast<std::size_t>(m);
  };
  const std::span<const double> xs(x, count(nx)), ys(y, count(ny)), es(e, count(ny));
  const auto [integral, error] =
      count(nx) == count(ny)
          ? integrate_1d_points(IERR, xs, ys, es, xlo, xhi, test_order)
          : integrate_1d_hist(IERR, xs, ys, es, true, xlo, xhi, test_order);
  ans = integral;
  err = error;
}

} // namespace tofspec
