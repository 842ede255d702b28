#include "integrate/integrate_1d_hist.h"

#include "base/kernel_status.h"
#include "base/remark.h"
#include "integrate/integrate_texts.h"
#include "integrate/integration_limits.h"
#include "integrate/integration_terms.h"

#include <cmath>
#include <cstddef>
#include <tuple>

namespace tofspec {

namespace {

using integration::at;
using integration::entering;

const LimitLines limit_lines = {texts::integrate_1d_hist::limits_reversed,
                                texts::integrate_1d_hist::lower_above_data,
                                texts::integrate_1d_hist::lower_below_data,
                                texts::integrate_1d_hist::upper_below_data,
                                texts::integrate_1d_hist::upper_above_data};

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
    return fail(texts::integrate_1d_hist::x_and_signal);
  if (e.size() != n)
    return fail(texts::integrate_1d_hist::signal_and_error);
  if (n < 1)
    return fail(texts::integrate_1d_hist::no_bins);
  const auto range = integration_range(IERR, x, xlo, xhi, limit_lines);
  if (!range)
    return {0.0, 0.0};
  // Plain names, not a structured binding, so that the lambdas below can capture
  // them with every compiler.
  const std::int64_t ml = range->ml, mu = range->mu;
  const double xa = range->xa, xb = range->xb;
  const auto last = static_cast<std::int64_t>(n + 1);

  // Weight of the stretch from a to b inside bin k.
  const auto weight = [&](double a, double b, std::int64_t k) {
    const double w = b - a;
    return distribution ? w : w / (at(x, k + 1) - at(x, k));
  };

  // No boundary at or between the limits: a part of one bin, taken as it is.
  if (ml == mu + 1) {
    const double f = weight(xa, xb, mu);
    return {f * entering(f, at(y, mu)), f * entering(f, at(e, mu))};
  }

  // v(w, value) is the value as it enters with weight w.
  const auto weighted_sums = [&](auto v) {
    double integral = 0.0, variance = 0.0;
    for (std::int64_t k = ml; k < mu; ++k) {
      const double f = distribution ? at(x, k + 1) - at(x, k) : 1.0;
      const double fe = f * v(f, at(e, k));
      integral += f * v(f, at(y, k));
      variance += fe * fe;
    }
    if (ml >= 2) {
      const double f = weight(xa, at(x, ml), ml - 1);
      const double fe = f * v(f, at(e, ml - 1));
      integral += f * v(f, at(y, ml - 1));
      variance += fe * fe;
    }
    if (mu <= last - 1) {
      const double f = weight(at(x, mu), xb, mu);
      const double fe = f * v(f, at(e, mu));
      integral += f * v(f, at(y, mu));
      variance += fe * fe;
    }
    return std::pair<double, double>{integral, variance};
  };
  // A term of weight 0 adds 0 x v: nothing for finite data (the sums start at +0,
  // so are never -0), but NaN for a NaN or an infinity, which must not enter.
  // Testing every term made whole calls on data from memory 1.4 to 1.7 times as
  // slow, so the sums take every value as it is, and only sums that came out NaN
  // are formed again through entering().
  auto [integral, variance] = weighted_sums([](double, double value) { return value; });
  if (std::isnan(integral + variance)) [[unlikely]]
    std::tie(integral, variance) = weighted_sums(entering);
  return {integral, std::sqrt(std::abs(variance))};
}

} // namespace tofspec
