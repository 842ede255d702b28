#include "integrate/integrate_1d_points.h"

#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
#include "base/portability.h"
#include "base/remark.h"
#include "integrate/integrate_texts.h"
#include "integrate/integration_limits.h"
#include "integrate/integration_terms.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace tofspec {

namespace {

using integration::at;
using integration::entering;

inline double squared(double v) {
  return v * v;
}

const LimitLines limit_lines = {texts::integrate_1d_points::limits_reversed,
                                texts::integrate_1d_points::lower_above_data,
                                texts::integrate_1d_points::lower_below_data,
                                texts::integrate_1d_points::upper_below_data,
                                texts::integrate_1d_points::upper_above_data};

} // namespace

std::pair<double, double>
integrate_1d_points(std::int32_t& IERR, std::span<const double> x,
                    std::span<const double> y, std::span<const double> e,
                    std::optional<double> xlo, std::optional<double> xhi,
                    bool test_order) {
  IERR = 0;
  const auto refuse = [&IERR] {
    IERR = abscissae_not_ascending;
    return std::pair<double, double>{0.0, 0.0};
  };
  // A failure of an x that does not ascend is that x's, whatever else is wrong.
  const auto unordered = [&] { return test_order && first_not_ascending(x) != x.size(); };
  const auto fail = [&](std::string_view line) {
    if (unordered())
      return refuse();
    remark(line);
    IERR = kernel_failure;
    return std::pair<double, double>{0.0, 0.0};
  };
  const std::size_t n = y.size();
  if (x.size() != n)
    return fail(texts::integrate_1d_points::x_and_signal);
  if (e.size() != n)
    return fail(texts::integrate_1d_points::signal_and_error);
  if (n < 2)
    return fail(texts::integrate_1d_points::too_few_points);
  const LimitSearch search = integration_range(x, xlo, xhi, limit_lines);
  if (!search.range) {
    if (unordered())
      return refuse();
    IERR = search.report();
    return {0.0, 0.0};
  }
  // The sums read x only between the limits and test its order there; the
  // rest of it is scanned on its own, before them.
  if (test_order && !ascends_outside(x, *search.range))
    return refuse();
  // Plain names, not a structured binding, so that the lambda below can capture
  // them with every compiler.
  const std::int64_t ml = search.range->ml, mu = search.range->mu;
  const double xa = search.range->xa, xb = search.range->xb;
  const auto last = static_cast<std::int64_t>(n);

  // No point at or between the limits: the trapezoid between the straight-line
  // values at xa and xb.
  if (mu < ml) {
    const double p = (xb - xa) / (at(x, ml) - at(x, mu)) * 0.5;
    const double a = (at(x, ml) - xa) + (at(x, ml) - xb);
    const double b = (xa - at(x, mu)) + (xb - at(x, mu));
    const double w_mu = a * p, w_ml = b * p;
    const double integral =
        (entering(w_mu, at(y, mu)) * a + entering(w_ml, at(y, ml)) * b) * p;
    const double error = std::sqrt(squared(entering(w_ml, at(e, ml)) * b) +
                                   squared(entering(w_mu, at(e, mu)) * a)) *
                         p;
    IERR = search.report();
    return {integral, error};
  }

  // Sums of twice the weights: a point inside the range takes a share from the
  // stretch on each side, added before squaring, since its error enters once.
  // v(w, value) is the value as it enters with weight w. With test, signs comes
  // out as the sign bits of the steps x(k + 1) - x(k) between the limits ORed
  // together (a NaN step makes the sums NaN), integer work that leaves the
  // floating-point adders to the sums.
  std::uint64_t signs = 0;
  const auto weighted_sums = [&](auto v, auto test) {
    double sum = 0.0, variance = 0.0;
    double left_share = 0.0;
    if (ml >= 2) {
      const double d = at(x, ml) - at(x, ml - 1), t = at(x, ml) - xa;
      const double outer = t * t / d;
      left_share = t * (at(x, ml) + xa - 2.0 * at(x, ml - 1)) / d;
      sum += outer * v(outer, at(y, ml - 1)) + left_share * v(left_share, at(y, ml));
      variance += squared(outer * v(outer, at(e, ml - 1)));
    }
    double right_share = 0.0, right_outer = 0.0;
    if (mu <= last - 1) {
      const double d = at(x, mu + 1) - at(x, mu), t = xb - at(x, mu);
      right_outer = t * t / d;
      right_share = t * (2.0 * at(x, mu + 1) - at(x, mu) - xb) / d;
    }
    double share_from_left = left_share;
    std::uint64_t step_signs = 0; // a local, for clang (see integrate_1d_hist)
    TOFSPEC_UNROLL_TWICE
    for (std::int64_t k = ml; k < mu; ++k) {
      const double dx = at(x, k + 1) - at(x, k);
      if constexpr (decltype(test)::value)
        step_signs |= std::bit_cast<std::uint64_t>(dx);
      sum += dx * (v(dx, at(y, k + 1)) + v(dx, at(y, k)));
      const double w = share_from_left + dx;
      variance += squared(w * v(w, at(e, k)));
      share_from_left = dx;
    }
    if constexpr (decltype(test)::value)
      signs = step_signs;
    const double w_mu = share_from_left + right_share;
    variance += squared(w_mu * v(w_mu, at(e, mu)));
    if (mu <= last - 1) {
      sum += right_share * v(right_share, at(y, mu)) +
             right_outer * v(right_outer, at(y, mu + 1));
      variance += squared(right_outer * v(right_outer, at(e, mu + 1)));
    }
    return std::pair<double, double>{sum, variance};
  };
  // A value of weight 0 adds 0 x v: nothing for finite data, since the sums start
  // at +0 and so are never -0, but NaN for a NaN or an infinity, which must not
  // enter. Testing every value slows the loop by a third, so the sums take every
  // value as it is, and only sums that came out NaN are formed again through
  // entering().
  const auto as_it_is = [](double, double value) { return value; };
  auto [sum, variance] = test_order ? weighted_sums(as_it_is, std::true_type{})
                                    : weighted_sums(as_it_is, std::false_type{});
  if (test_order) {
    if (!ascends_between(x, ml, mu, signs, sum + variance))
      return refuse();
  }
  if (std::isnan(sum + variance)) [[unlikely]]
    std::tie(sum, variance) = weighted_sums(entering, std::false_type{});
  IERR = search.report();
  return {0.5 * sum, 0.5 * std::sqrt(variance)};
}

} // namespace tofspec
