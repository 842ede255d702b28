#include "bits.h"
#include "references/unspike_1d_reference.h"
#include "unspike/unspike_1d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

using ::testing::Each;
using ::testing::NanSensitiveDoubleNear;
using ::testing::Pointwise;
using tofspec::unspike_1d;
using tofspec::testing::bits;

const double h = std::sqrt(2.0) / 2, r10 = std::sqrt(10.0) / 4, r5 = std::sqrt(5.0) / 3;
const double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::nullopt_t no = std::nullopt;

using tofspec::reference::step_by_step;
using tofspec::reference::Thresholds;

struct UnspikeCase {
  const char* name;
  std::vector<double> x, y, e;
  Thresholds t;
  std::vector<double> yout, eout;
  std::int32_t removed;
};

// clang-format off
const UnspikeCase cases[] = {
    // name; x, y, e; ymin, ymax, fac, sfac; yout, eout; IERR
    {"no_threshold_passes_everything",
     {1, 2, 3, 4}, {1, 100, 1, 1}, {1, 2, 3, 4}, {no, no, no, no},
     {1, 100, 1, 1}, {1, 2, 3, 4}, 0},
    {"upper_limit_replaces_by_interpolation",
     {1, 2, 3, 4}, {1, 100, 1, 1}, {1, 1, 1, 1}, {no, 50, no, no},
     {1, 1, 1, 1}, {1, h, 1, 1}, 1},
    {"value_equal_to_a_limit_stays",
     {1, 2, 3, 4}, {1, 50, 1, 1}, {1, 1, 1, 1}, {1, 50, no, no},
     {1, 50, 1, 1}, {1, 1, 1, 1}, 0},
    {"limits_excluding_everything_give_zeros",
     {1, 2, 3}, {1, 2, 3}, {1, 1, 1}, {5, 2, 2, 3}, {0, 0, 0}, {0, 0, 0}, 3},
    {"one_point_within_limits_fills_every_position",
     {1, 2, 3, 4}, {1, 5, 100, 200}, {1, 2, 3, 4}, {4, 10, no, no},
     {5, 5, 5, 5}, {2, 2, 2, 2}, 3},
    {"leading_and_trailing_gaps_copy_the_nearest_retained_point",
     {1, 2, 3, 4}, {100, 1, 2, 100}, {1, 2, 3, 4}, {no, 50, no, no},
     {1, 1, 2, 2}, {2, 2, 3, 3}, 2},
    {"two_points_within_limits_run_no_spike_test",
     {1, 2, 3}, {1, 10, 1000}, {1, 1, 1}, {no, 500, 2, 0}, {1, 10, 10}, {1, 1, 1}, 1},
    {"ratio_test_removes_a_peak",
     {1, 2, 3}, {1, 10, 1}, {1, 1, 1}, {no, no, 2, no}, {1, 1, 1}, {1, h, 1}, 1},
    {"ratio_test_needs_one_sign",
     {1, 2, 3}, {-1, 10, 1}, {1, 1, 1}, {no, no, 2, no}, {-1, 10, 1}, {1, 1, 1}, 0},
    {"ratio_test_removes_a_dip",
     {1, 2, 3}, {10, 1, 10}, {1, 1, 1}, {no, no, 2, no}, {10, 10, 10}, {1, h, 1}, 1},
    {"ratio_test_on_negative_values",
     {1, 2, 3}, {-1, -10, -1}, {1, 1, 1}, {no, no, 2, no}, {-1, -1, -1}, {1, h, 1}, 1},
    {"ratio_factor_below_one_acts_as_one",
     {1, 2, 3}, {1, 1.5, 1}, {1, 1, 1}, {no, no, 0.5, no}, {1, 1, 1}, {1, h, 1}, 1},
    {"ratio_factor_nan_acts_as_one",
     {1, 2, 3}, {1, 1.5, 1}, {1, 1, 1}, {no, no, nan, no}, {1, 1, 1}, {1, h, 1}, 1},
    {"negative_ratio_factor_acts_as_its_magnitude",
     {1, 2, 3}, {1, 2.5, 1}, {1, 1, 1}, {no, no, -3, no}, {1, 2.5, 1}, {1, 1, 1}, 0},
    {"ratio_comparison_is_strict",
     {1, 2, 3}, {1, 3, 1}, {1, 1, 1}, {no, no, 3, no}, {1, 3, 1}, {1, 1, 1}, 0},
    {"significance_test_removes_a_peak",
     {1, 2, 3}, {1, 10, 1}, {1, 1, 1}, {no, no, no, 3}, {1, 1, 1}, {1, h, 1}, 1},
    {"significance_test_spares_a_peak_within_its_errors",
     {1, 2, 3}, {1, 10, 1}, {5, 5, 5}, {no, no, no, 3}, {1, 10, 1}, {5, 5, 5}, 0},
    {"significance_step_equal_to_its_bound_counts",
     {1, 2, 3}, {0, 5, 0}, {3, 4, 3}, {no, no, no, 1}, {0, 0, 0}, {3, 3 * h, 3}, 1},
    {"significance_needs_both_steps",
     {1, 2, 3}, {1, 10, 9}, {1, 1, 1}, {no, no, no, 3}, {1, 10, 9}, {1, 1, 1}, 0},
    {"zero_significance_removes_every_candidate",
     {1, 2, 3, 4, 5}, {1, 2, 1.5, 3, 1}, {1, 1, 1, 1, 1}, {no, no, no, 0},
     {1, 1, 1, 1, 1}, {1, r10, h, r10, 1}, 3},
    {"both_tests_must_flag_a_point",
     {1, 2, 3}, {1, 10, 1}, {5, 5, 5}, {no, no, 2, 3}, {1, 10, 1}, {5, 5, 5}, 0},
    {"both_tests_flagging_remove_it",
     {1, 2, 3}, {1, 10, 1}, {1, 1, 1}, {no, no, 2, 3}, {1, 1, 1}, {1, h, 1}, 1},
    {"plateau_is_left_alone",
     {1, 2, 3, 4}, {1, 10, 10, 1}, {1, 1, 1, 1}, {no, no, 2, no},
     {1, 10, 10, 1}, {1, 1, 1, 1}, 0},
    {"alternating_spikes_are_judged_against_the_list_before_the_pass",
     {1, 2, 3, 4, 5}, {1, 10, 1, 10, 1}, {1, 1, 1, 1, 1}, {no, no, 2, no},
     {1, 1, 1, 1, 1}, {1, r10, h, r10, 1}, 3},
    {"spike_pass_runs_once",
     {1, 2, 3, 4, 5}, {1, 25, 10, 1, 1}, {1, 1, 1, 1, 1}, {no, no, 2, no},
     {1, 5.5, 10, 1, 1}, {1, h, 1, 1, 1}, 1},
    {"first_and_last_points_are_never_spikes",
     {1, 2, 3}, {100, 1, 1}, {1, 1, 1}, {no, no, 2, 0}, {100, 1, 1}, {1, 1, 1}, 0},
    {"spike_neighbours_skip_points_outside_the_limits",
     {1, 2, 3, 4, 5}, {1, 1000, 10, 1, 1}, {1, 1, 1, 1, 1}, {no, 500, 2, no},
     {1, 1, 1, 1, 1}, {1, r5, r5, 1, 1}, 2},
    {"unequal_spacing_weighs_by_distance",
     {0, 1, 4}, {2, 50, 6}, {1, 1, 2}, {no, no, 2, no},
     {2, 3, 6}, {1, std::sqrt(13.0) / 4, 2}, 1},
    {"a_zero_breaks_the_sign_condition",
     {0, 1, 4}, {0, 50, 8}, {1, 1, 1}, {no, no, 2, no}, {0, 50, 8}, {1, 1, 1}, 0},
    {"decreasing_abscissae_interpolate_with_a_negative_error",
     {4, 1, 0}, {6, 50, 2}, {1, 1, 2}, {no, no, 2, no},
     {6, 3, 2}, {1, -std::sqrt(37.0) / 4, 2}, 1},
    {"nan_signal_is_neither_outside_limits_nor_a_candidate",
     {1, 2, 3}, {1, nan, 1}, {1, 1, 1}, {0, 5, 2, 0}, {1, nan, 1}, {1, 1, 1}, 0},
};
// clang-format on

TEST(Unspike, matches_table) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> yout(c.x.size(), -1), eout(c.x.size(), -1);
    std::int32_t IERR = -7;
    unspike_1d(IERR, c.x, c.y, c.e, yout, eout, c.t.ymin, c.t.ymax, c.t.fac, c.t.sfac);
    EXPECT_EQ(IERR, c.removed);
    EXPECT_THAT(yout, Pointwise(NanSensitiveDoubleNear(1e-12), c.yout));
    EXPECT_THAT(eout, Pointwise(NanSensitiveDoubleNear(1e-12), c.eout));
  }
}

TEST(Unspike, no_points_write_nothing_and_remove_none) {
  std::int32_t IERR = -7;
  unspike_1d(IERR, {}, {}, {}, {}, {}, 1.0, 0.0, 2.0, 3.0);
  EXPECT_EQ(IERR, 0);
}

TEST(Unspike, equal_abscissae_around_a_gap_give_ieee_values) {
  const std::vector<double> x = {1, 1, 1}, y = {1, 10, 1}, e = {1, 1, 1};
  std::vector<double> yout(3), eout(3);
  std::int32_t IERR = 0;
  unspike_1d(IERR, x, y, e, yout, eout, {}, {}, 2.0, {});
  EXPECT_EQ(IERR, 1);
  EXPECT_TRUE(std::isnan(yout[1]));
  EXPECT_TRUE(std::isnan(eout[1]));
  EXPECT_EQ(yout[0], 1);
  EXPECT_EQ(yout[2], 1);
}

TEST(Unspike, works_within_the_shortest_array) {
  // x and e are longer than the signal: only the three signal values are points.
  const std::vector<double> x = {1, 2, 3, 4, 5}, y = {1, 10, 1}, e = {1, 1, 1, 1, 1};
  std::vector<double> yout(4, -1), eout(3, -1);
  std::int32_t IERR = 0;
  unspike_1d(IERR, x, y, e, yout, eout, {}, {}, 2.0, {});
  EXPECT_EQ(IERR, 1);
  EXPECT_THAT(yout,
              Pointwise(NanSensitiveDoubleNear(1e-12), std::vector<double>{1, 1, 1, -1}));
  EXPECT_THAT(eout,
              Pointwise(NanSensitiveDoubleNear(1e-12), std::vector<double>{1, h, 1}));
}

// Small whole numbers of both signs, with zeros, ties, NaNs and repeated or
// decreasing abscissae: every branch of the tests, bit for bit.
TEST(Unspike, matches_the_step_by_step_removal_on_random_spectra) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> small(-6, 12), length(0, 12), coin(0, 9);
  const auto value = [&] {
    return coin(rng) == 0 ? nan : static_cast<double>(small(rng));
  };
  const auto maybe = [&](double v) -> std::optional<double> {
    if (coin(rng) < 5)
      return v;
    return std::nullopt;
  };
  for (int trial = 0; trial < 20000; ++trial) {
    SCOPED_TRACE(trial);
    const std::size_t n = static_cast<std::size_t>(length(rng));
    std::vector<double> x(n), y(n), e(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = coin(rng) < 8 ? static_cast<double>(i) : static_cast<double>(small(rng));
      y[i] = value();
      e[i] = std::abs(static_cast<double>(small(rng))) / 2;
    }
    const Thresholds t{maybe(small(rng)), maybe(small(rng)), maybe(value() / 2),
                       maybe(value() / 4)};
    std::vector<double> yout(n, -1), eout(n, -1), yref(n, -1), eref(n, -1);
    std::int32_t IERR = -7;
    unspike_1d(IERR, x, y, e, yout, eout, t.ymin, t.ymax, t.fac, t.sfac);
    ASSERT_EQ(IERR, step_by_step(x, y, e, t, yref, eref));
    ASSERT_EQ(bits(yout), bits(yref));
    ASSERT_EQ(bits(eout), bits(eref));
  }
}

// Long smooth spectra, which the sweep passes a stretch of points at a time, with
// one spike or dip (or a NaN, which is no extremum, or an infinity) at every
// position in turn, so that the odd point falls at every place of a stretch and
// of its vectors; and a flat spectrum of zeros with one of the other sign.
TEST(Unspike, matches_the_step_by_step_removal_with_one_odd_point_anywhere) {
  struct Odd {
    const char* name;
    double base;   // the spectrum is base + i at point i, or all zeros for base 0
    double factor; // the odd point is its value times factor, or value when NaN
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Odd odds[] = {{"spike", 100, 10, 0},          {"dip", 100, 0.1, 0},
                      {"nan", 100, nan, nan},         {"inf", 100, nan, inf},
                      {"-inf", 100, nan, -inf},       {"-0 among +0", 0, nan, -0.0},
                      {"+0 among -0", -0.0, nan, 0.0}};
  const Thresholds tests[] = {{no, no, 2, 3}, {no, no, 2, no}, {no, no, no, 3}};
  for (const std::size_t n : {17, 18, 19, 33, 34, 50, 67}) {
    std::vector<double> x(n), e(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = static_cast<double>(i) + 0.1 * std::sin(static_cast<double>(i));
      e[i] = 1 + 0.01 * static_cast<double>(i);
    }
    for (const Odd& odd : odds)
      for (std::size_t at = 0; at < n; ++at)
        for (const Thresholds& t : tests) {
          SCOPED_TRACE(::testing::Message() << odd.name << " n = " << n << " at " << at);
          std::vector<double> y(n, odd.base);
          if (odd.base != 0)
            for (std::size_t i = 0; i < n; ++i)
              y[i] += static_cast<double>(i);
          y[at] = std::isnan(odd.factor) ? odd.value : y[at] * odd.factor;
          std::vector<double> yout(n, -1), eout(n, -1), yref(n, -1), eref(n, -1);
          std::int32_t IERR = -7;
          unspike_1d(IERR, x, y, e, yout, eout, t.ymin, t.ymax, t.fac, t.sfac);
          ASSERT_EQ(IERR, step_by_step(x, y, e, t, yref, eref));
          ASSERT_EQ(bits(yout), bits(yref));
          ASSERT_EQ(bits(eout), bits(eref));
        }
  }
}

// Random spectra with random spikes and thresholds: a retained point comes back
// unchanged, a replaced one lies between its retained neighbours (or copies the one
// neighbour it has), and every retained point lies within the limits.
TEST(Unspike, retained_points_unchanged_and_replacements_between_neighbours) {
  std::mt19937 rng(20261221);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto maybe = [&](double p, double v) -> std::optional<double> {
    if (unit(rng) < p)
      return v;
    return std::nullopt;
  };
  int removed_in_total = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    SCOPED_TRACE(trial);
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 40)(rng);
    std::vector<double> x(n), y(n), e(n);
    double at = 0;
    for (std::size_t i = 0; i < n; ++i) {
      at += 0.1 + unit(rng);
      x[i] = at;
      y[i] = 10 + 5 * std::sin(at) + unit(rng);
      if (unit(rng) < 0.15)
        y[i] *= unit(rng) < 0.5 ? 10 : 0.05;
      e[i] = 0.1 + unit(rng);
    }
    const Thresholds t{maybe(0.3, 5 * unit(rng)), maybe(0.3, 20 + 100 * unit(rng)),
                       maybe(0.6, 4 * unit(rng) - 2), maybe(0.4, 5 * unit(rng) - 1)};
    std::vector<double> yout(n, nan), eout(n, nan);
    std::int32_t IERR = -7;
    unspike_1d(IERR, x, y, e, yout, eout, t.ymin, t.ymax, t.fac, t.sfac);
    ASSERT_GE(IERR, 0);
    ASSERT_LE(IERR, static_cast<std::int32_t>(n));
    removed_in_total += IERR;
    if (n > 0 && IERR == static_cast<std::int32_t>(n)) {
      EXPECT_THAT(yout, Each(0.0));
      EXPECT_THAT(eout, Each(0.0));
      continue;
    }
    // Continuous random data: a removed point keeps its own value and error only by
    // a coincidence of measure zero.
    std::vector<std::size_t> retained;
    for (std::size_t i = 0; i < n; ++i)
      if (yout[i] == y[i] && eout[i] == e[i])
        retained.push_back(i);
    ASSERT_EQ(retained.size(), n - static_cast<std::size_t>(IERR));
    for (std::size_t i : retained) {
      EXPECT_FALSE(t.ymin && y[i] < *t.ymin);
      EXPECT_FALSE(t.ymax && y[i] > *t.ymax);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const auto right = std::lower_bound(retained.begin(), retained.end(), i);
      if (right != retained.end() && *right == i)
        continue;
      if (right == retained.begin()) {
        EXPECT_EQ(yout[i], y[*right]);
        EXPECT_EQ(eout[i], e[*right]);
      } else if (right == retained.end()) {
        EXPECT_EQ(yout[i], y[retained.back()]);
        EXPECT_EQ(eout[i], e[retained.back()]);
      } else {
        const std::size_t a = *(right - 1), b = *right;
        const double slack = 1e-12 * (std::abs(y[a]) + std::abs(y[b]));
        EXPECT_GE(yout[i], std::min(y[a], y[b]) - slack);
        EXPECT_LE(yout[i], std::max(y[a], y[b]) + slack);
        EXPECT_GT(eout[i], 0);
        EXPECT_LE(eout[i], std::max(e[a], e[b]) * (1 + 1e-12));
      }
    }
  }
  EXPECT_GT(removed_in_total, 1000) << "the spectra exercise removal";
}

} // namespace
