#include "integrate_1d_hist.h"

#include "kernel_status.h"
#include "lower_index.h"
#include "remark.h"
#include "upper_index.h"

#include <cmath>
#include <cstddef>

namespace tofspec {

namespace {

// Positions from 1, as the index search gives them.
inline double at(std::span<const double> a, std::int64_t position) {
  return a[static_cast<std::size_t>(position - 1)];
}

} // namespace

std::pair<double, double> integrate_1d_hist(std::int32_t& IERR, std::span<const double> x,
                                            std::span<const double> y,
                                            std::span<const double> e, bool distribution,
                                            std::optional<double> xlo,
                                            std::optional<double> xhi) {
  IERR = 0;
  const auto fail = [&IERR](std::string_view line) {
    remark(line);
    IERR = kernel_failure;
    return std::pair<double, double>{0.0, 0.0};
  };
  const std::size_t n = y.size();
  if (x.size() != n + 1)
    return fail("Sizes of x and signal arrays do not correspond (integrate_1d_hist)");
  if (e.size() != n)
    return fail("Sizes of signal and error arrays do not correspond (integrate_1d_hist)");
  if (n < 1)
    return fail("Must have at least one bin to perform integration (integrate_1d_hist)");
  if (xlo && xhi && *xlo > *xhi)
    return fail("Lower integration limit greater than upper integration limit "
                "(integrate_1d_hist)");

  const auto last = static_cast<std::int64_t>(n + 1);
  std::int64_t ml = 1, mu = last;
  double xa = x.front(), xb = x.back();
  if (xlo) {
    ml = LOWER_INDEX_DP(x, *xlo);
    // Past the last of 2147483647 boundaries the 32-bit position wraps below 1.
    if (ml > last || ml < 1)
      return fail("Lower integration limit greater than maximum abscissa "
                  "(integrate_1d_hist)");
    if (x.front() > *xlo) {
      remark("Lower integration limit less than minimum abscissa (integrate_1d_hist)");
      IERR = integration_warning;
    } else {
      xa = *xlo;
    }
  }
  if (xhi) {
    mu = UPPER_INDEX_DP(x, *xhi);
    if (mu == 0)
      return fail("Upper integration limit less than minimum abscissa "
                  "(integrate_1d_hist)");
    if (x.back() < *xhi) {
      remark("Upper integration limit greater than maximum abscissa (integrate_1d_hist)");
      IERR = integration_warning;
    } else {
      xb = *xhi;
    }
  }

  // Weight of the stretch from a to b inside bin k.
  const auto weight = [&](double a, double b, std::int64_t k) {
    const double w = b - a;
    return distribution ? w : w / (at(x, k + 1) - at(x, k));
  };

  // No boundary at or between the limits: a part of one bin, taken as it is.
  if (ml == mu + 1) {
    const double f = weight(xa, xb, mu);
    return {f * at(y, mu), f * at(e, mu)};
  }

  double integral = 0.0, variance = 0.0;
  for (std::int64_t k = ml; k < mu; ++k) {
    const double f = distribution ? at(x, k + 1) - at(x, k) : 1.0;
    const double fe = f * at(e, k);
    integral += f * at(y, k);
    variance += fe * fe;
  }
  if (ml >= 2) {
    const double f = weight(xa, at(x, ml), ml - 1);
    const double fe = f * at(e, ml - 1);
    integral += f * at(y, ml - 1);
    variance += fe * fe;
  }
  if (mu <= last - 1) {
    const double f = weight(at(x, mu), xb, mu);
    const double fe = f * at(e, mu);
    integral += f * at(y, mu);
    variance += fe * fe;
  }
  return {integral, std::sqrt(std::abs(variance))};
}

} // namespace tofspec
