#include "integrate/integrate_1d_hist.h"

#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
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
                                            std::optional<double> xhi, bool test_order) {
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
  if (x.size() != n + 1)
    return fail(texts::integrate_1d_hist::x_and_signal);
  if (e.size() != n)
    return fail(texts::integrate_1d_hist::signal_and_error);
  if (n < 1)
    return fail(texts::integrate_1d_hist::no_bins);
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
  // Plain names, not a structured binding, so that the lambdas below can capture
  // them with every compiler.
  const std::int64_t ml = search.range->ml, mu = search.range->mu;
  const double xa = search.range->xa, xb = search.range->xb;
  const auto last = static_cast<std::int64_t>(n + 1);

  // Weight of the stretch from a to b inside bin k.
  const auto weight = [&](double a, double b, std::int64_t k) {
    const double w = b - a;
    return distribution ? w : w / (at(x, k + 1) - at(x, k));
  };

  // No boundary at or between the limits: a part of one bin, taken as it is.
  if (ml == mu + 1) {
    const double f = weight(xa, xb, mu);
    IERR = search.report();
    return {f * entering(f, at(y, mu)), f * entering(f, at(e, mu))};
  }

  // v(w, value) is the value as it enters with weight w. With test, signs comes
  // out as the sign bits of the steps x(k + 1) - x(k) between the limits ORed
  // together, and through as their sum, NaN if one of them is. The bits cost
  // the loop integer work only, where a running least step held up the sums on
  // the floating-point adders (1.5 times the time in cache). Both are kept in
  // locals over the loop: clang stored them on every step, and then read the
  // arrays' addresses again.
  std::uint64_t signs = 0;
  double through = 0.0;
  const auto sums_of = [&](auto v, auto test, auto density) {
    double integral = 0.0, variance = 0.0;
    std::uint64_t step_signs = 0;
    double steps = 0.0;
    for (std::int64_t k = ml; k < mu; ++k) {
      const double step = at(x, k + 1) - at(x, k);
      if constexpr (decltype(test)::value) {
        step_signs |= std::bit_cast<std::uint64_t>(step);
        // A density's sums themselves come out NaN for a NaN step.
        if constexpr (!decltype(density)::value)
          steps += step;
      }
      const double f = decltype(density)::value ? step : 1.0;
      const double fe = f * v(f, at(e, k));
      integral += f * v(f, at(y, k));
      variance += fe * fe;
    }
    if constexpr (decltype(test)::value) {
      signs = step_signs;
      through = steps;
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
  // The kind of data is a constant of each loop, which clang would not make it.
  const auto weighted_sums = [&](auto v, auto test) {
    return distribution ? sums_of(v, test, std::true_type{})
                        : sums_of(v, test, std::false_type{});
  };
  // A term of weight 0 adds 0 x v: nothing for finite data (the sums start at +0,
  // so are never -0), but NaN for a NaN or an infinity, which must not enter.
  // Testing every term made whole calls on data from memory 1.4 to 1.7 times as
  // slow, so the sums take every value as it is, and only sums that came out NaN
  // are formed again through entering().
  const auto as_it_is = [](double, double value) { return value; };
  auto [integral, variance] = test_order ? weighted_sums(as_it_is, std::true_type{})
                                         : weighted_sums(as_it_is, std::false_type{});
  if (test_order) {
    if (!ascends_between(x, ml, mu, signs, integral + variance + through))
      return refuse();
  }
  if (std::isnan(integral + variance)) [[unlikely]]
    std::tie(integral, variance) = weighted_sums(entering, std::false_type{});
  IERR = search.report();
  return {integral, std::sqrt(std::abs(variance))};
}

} // namespace tofspec
