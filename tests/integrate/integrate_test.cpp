#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
#include "integrate/integrate_1d_hist.h"
#include "integrate/integrate_1d_points.h"
#include "integrate/integrate_texts.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;
using tofspec::integration_warning;
using tofspec::kernel_failure;

enum class Data { density, contents, points };

struct IntegrateCase {
  const char* name;
  Data data;
  std::vector<double> x, y, e;
  std::optional<double> xlo, xhi;
  double integral, error;
  std::int32_t IERR;
  std::vector<std::string> lines;
};

// Table cells: values and printed lines.
template <class... T> std::vector<double> v(T... values) {
  return {static_cast<double>(values)...};
}
template <class... T> std::vector<std::string> printed(T... lines) {
  return {std::string(lines)...};
}

std::pair<double, double> integrate(std::int32_t& IERR, const IntegrateCase& c,
                                    bool test_order = false) {
  if (c.data == Data::points)
    return tofspec::integrate_1d_points(IERR, c.x, c.y, c.e, c.xlo, c.xhi, test_order);
  return tofspec::integrate_1d_hist(IERR, c.x, c.y, c.e, c.data == Data::density, c.xlo,
                                    c.xhi, test_order);
}

const std::vector<double> x5 = {0, 1, 2, 3, 4}, y4 = {1, 2, 3, 4}, e4 = {1, 1, 1, 1},
                          y5 = {1, 2, 3, 4, 5}, e5 = {1, 1, 1, 1, 1};
const auto none = std::nullopt;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

const std::string hist_lo_below = tofspec::texts::integrate_1d_hist::lower_below_data;
const std::string hist_hi_above = tofspec::texts::integrate_1d_hist::upper_above_data;
const std::string points_lo_below = tofspec::texts::integrate_1d_points::lower_below_data;
const std::string points_hi_above = tofspec::texts::integrate_1d_points::upper_above_data;

const IntegrateCase results[] = {
    {"histogram_without_limits_is_the_whole_data", Data::density, x5, y4, e4, none, none,
     10, 2, 0, printed()},
    {"histogram_counts_partial_bins_by_their_share", Data::density, x5, y4, e4, 0.5, 3.5,
     7.5, std::sqrt(2.5), 0, printed()},
    {"histogram_limits_in_one_bin_take_its_part_unsquared", Data::density, x5, y4, e4,
     0.25, 0.75, 0.5, 0.5, 0, printed()},
    {"histogram_equal_limits_inside_a_bin_give_zero", Data::density, x5, y4, e4, 1.5, 1.5,
     0, 0, 0, printed()},
    {"histogram_equal_limits_on_a_boundary_give_zero", Data::density, x5, y4, e4, 2, 2, 0,
     0, 0, printed()},
    {"histogram_limits_outside_are_pulled_in_with_warnings", Data::density, x5, y4, e4,
     -1, 5, 10, 2, integration_warning, printed(hist_lo_below, hist_hi_above)},
    {"histogram_limits_on_the_ends_raise_no_warning", Data::density, x5, y4, e4, 0, 4, 10,
     2, 0, printed()},
    {"histogram_upper_limit_alone", Data::density, x5, y4, e4, none, 2.5, 4.5, 1.5, 0,
     printed()},
    {"histogram_lower_limit_alone", Data::density, x5, y4, e4, 3.5, none, 2, 0.5, 0,
     printed()},
    {"unequal_bins_as_density_weigh_by_length", Data::density, v(0, 1, 3, 6), v(1, 2, 3),
     v(1, 2, 3), 0.5, 4, 7.5, std::sqrt(101.0) / 2, 0, printed()},
    {"unequal_bins_as_contents_weigh_by_share_of_bin", Data::contents, v(0, 1, 3, 6),
     v(1, 2, 3), v(1, 2, 3), 0.5, 4, 3.5, std::sqrt(21.0) / 2, 0, printed()},
    {"contents_in_one_bin_take_the_share_unsquared", Data::contents, v(0, 4), v(8), v(2),
     1, 2, 2, 0.5, 0, printed()},
    {"one_bin_without_limits_is_width_times_signal", Data::density, v(1, 3.5), v(2), v(1),
     none, none, 5, 2.5, 0, printed()},
    {"histogram_error_keeps_its_sign_in_one_bin", Data::density, x5, y4, v(-1, 1, 1, 1),
     0.25, 0.75, 0.5, -0.5, 0, printed()},
    {"wide_bins_weigh_density_by_width", Data::density, v(0, 2, 4), v(1, 1), v(1, 1), 0,
     4, 4, std::sqrt(8.0), 0, printed()},

    {"points_without_limits_are_trapezoids", Data::points, x5, y5, e5, none, none, 12,
     std::sqrt(14.0) / 2, 0, printed()},
    {"points_are_closed_by_interpolated_trapezoids", Data::points, x5, y5, e5, 0.5, 3.5,
     9, std::sqrt(41.0) / 4, 0, printed()},
    {"points_limits_between_two_points", Data::points, x5, y5, e5, 0.25, 0.75, 0.75,
     std::sqrt(2.0) / 4, 0, printed()},
    {"points_one_point_inside", Data::points, x5, y5, e5, 0.5, 1.5, 2,
     std::sqrt(38.0) / 8, 0, printed()},
    {"points_equal_limits_on_a_point_give_zero", Data::points, x5, y5, e5, 4, 4, 0, 0, 0,
     printed()},
    {"points_equal_limits_between_points_give_zero", Data::points, x5, y5, e5, 1.5, 1.5,
     0, 0, 0, printed()},
    {"points_lower_limit_below_warns_once", Data::points, x5, y5, e5, -1, none, 12,
     std::sqrt(14.0) / 2, integration_warning, printed(points_lo_below)},
    {"points_limits_outside_are_pulled_in_with_warnings", Data::points, x5, y5, e5, -1, 5,
     12, std::sqrt(14.0) / 2, integration_warning,
     printed(points_lo_below, points_hi_above)},
    {"shared_point_enters_error_with_its_whole_weight", Data::points, v(0, 1, 2),
     v(0, 0, 0), v(3, 4, 5), 0, 2, 0, std::sqrt(98.0) / 2, 0, printed()},
    {"two_points_without_limits", Data::points, v(1, 2), v(1, 1), v(1, 1), none, none, 1,
     std::sqrt(2.0) / 2, 0, printed()},
    // The line is 3 at x = 0.5 and at x = 4.5: 0.5 * (3 + 4) / 2 + 2 * (4 + 0) / 2 +
    // 1.5 * (0 + 3) / 2; twice the weights are 0.25, 0.75 + 2, 2 + 2.25 and 0.75.
    {"unequal_spacing_closing_stretches", Data::points, v(0, 1, 3, 6), v(2, 4, 0, 6),
     v(1, 1, 1, 1), 0.5, 4.5, 8,
     0.5 * std::sqrt(0.25 * 0.25 + 2.75 * 2.75 + 4.25 * 4.25 + 0.75 * 0.75), 0,
     printed()},

    // A value of weight exactly 0 adds nothing, not even a NaN or an infinity.
    {"histogram_nan_below_a_limit_on_a_boundary_stays_out", Data::density, x5,
     v(nan, 1, 1, 1), e4, 1, 3, 2, std::sqrt(2.0), 0, printed()},
    {"histogram_infinite_error_above_a_limit_on_a_boundary_stays_out", Data::density, x5,
     y4, v(1, 1, 1, inf), 0.5, 3, 5.5, 1.5, 0, printed()},
    {"contents_nan_above_a_limit_on_a_boundary_stays_out", Data::contents, x5,
     v(1, 2, 3, nan), v(1, 1, 1, inf), none, 3, 6, std::sqrt(3.0), 0, printed()},
    {"histogram_nan_in_a_bin_of_zero_width_stays_out", Data::density, v(0, 1, 1, 2),
     v(1, nan, 3), v(1, inf, 1), none, none, 4, std::sqrt(2.0), 0, printed()},
    {"histogram_equal_limits_in_a_nan_bin_give_zero", Data::density, x5, v(1, nan, 3, 4),
     v(1, inf, 1, 1), 1.5, 1.5, 0, 0, 0, printed()},
    {"points_nan_above_a_limit_on_a_point_stays_out", Data::points, x5,
     v(1, 2, 3, 4, nan), v(1, 1, 1, 1, inf), 1, 3, 6, std::sqrt(6.0) / 2, 0, printed()},
    {"points_nan_below_a_limit_on_a_point_stays_out", Data::points, x5,
     v(-inf, 2, 3, 4, 5), v(nan, 1, 1, 1, 1), 1, 3, 6, std::sqrt(6.0) / 2, 0, printed()},
    {"points_nan_between_repeated_abscissae_stays_out", Data::points, v(0, 1, 1, 1, 2),
     v(1, 1, nan, 1, 1), v(1, 1, inf, 1, 1), none, none, 2, 1, 0, printed()},
    {"points_equal_limits_between_nan_points_give_zero", Data::points, x5,
     v(1, nan, inf, 4, 5), v(1, inf, nan, 1, 1), 1.5, 1.5, 0, 0, 0, printed()},

    // A step from +0 to -0 is -0, whose sign bit is set, but x ascends there.
    {"histogram_step_from_plus_to_minus_zero_ascends", Data::density, v(-1, 0.0, -0.0, 1),
     v(1, 2, 3), v(1, 1, 1), none, none, 4, std::sqrt(2.0), 0, printed()},
    {"points_step_from_plus_to_minus_zero_ascends", Data::points, v(-1, 0.0, -0.0, 1),
     v(1, 1, 1, 1), v(1, 1, 1, 1), none, none, 2, 1, 0, printed()},
};

// Each x of the table ascends: testing its order changes nothing.
TEST(Integrate, matches_table) {
  for (const bool test_order : {false, true}) {
    for (const auto& c : results) {
      SCOPED_TRACE(c.name + std::string(test_order ? " (order tested)" : ""));
      tofspec::testing::clear_remarks();
      std::int32_t IERR = 17;
      const auto [integral, error] = integrate(IERR, c, test_order);
      EXPECT_EQ(IERR, c.IERR);
      EXPECT_NEAR(integral, c.integral, 1e-12);
      EXPECT_NEAR(error, c.error, 1e-12);
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAreArray(c.lines));
    }
  }
}

// Values of weight 0 left out beside non-finite values that do enter: an infinity
// of nonzero weight stays infinite and infinities of both signs still give NaN,
// wherever a value of weight 0 would have made the sums NaN by itself.
TEST(Integrate, non_finite_values_of_nonzero_weight_still_enter) {
  const IntegrateCase cases[] = {
      {"histogram_infinity_beside_a_nan_of_zero_weight", Data::density, x5,
       v(nan, inf, 1, 1), e4, 1, 3, inf, std::sqrt(2.0), 0, printed()},
      {"histogram_infinities_of_both_signs_beside_a_nan_of_zero_weight", Data::density,
       x5, v(1, inf, -inf, nan), e4, none, 3, nan, std::sqrt(3.0), 0, printed()},
      {"histogram_negative_infinite_integral_infinite_error", Data::density, x5,
       v(-inf, 1, 1, 1), v(inf, 1, 1, 1), none, none, -inf, inf, 0, printed()},
      {"contents_infinity_beside_a_nan_of_zero_weight", Data::contents, x5,
       v(1, inf, nan, 1), v(1, 1, inf, 1), none, 2, inf, std::sqrt(2.0), 0, printed()},
      {"points_infinity_beside_a_nan_of_zero_weight", Data::points, x5,
       v(nan, inf, 1, 1, 1), e5, 1, 3, inf, std::sqrt(6.0) / 2, 0, printed()},
  };
  const auto same = [](double a, double b) {
    return std::isnan(a) ? std::isnan(b) : a == b;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t IERR = 17;
    const auto [integral, error] = integrate(IERR, c);
    EXPECT_EQ(IERR, c.IERR);
    EXPECT_PRED2(same, integral, c.integral);
    EXPECT_PRED2(same, error, c.error);
  }
  tofspec::testing::clear_remarks();
}

const std::string hist_hi_below = tofspec::texts::integrate_1d_hist::upper_below_data;
const std::string points_hi_below = tofspec::texts::integrate_1d_points::upper_below_data;

const IntegrateCase failures[] = {
    {"histogram_x_not_one_longer_than_y", Data::density, v(0, 1, 2, 3), y4, e4, none,
     none, 0, 0, kernel_failure,
     printed(tofspec::texts::integrate_1d_hist::x_and_signal)},
    {"histogram_e_not_as_long_as_y", Data::density, x5, y4, v(1, 1, 1), none, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_hist::signal_and_error)},
    {"histogram_without_bins", Data::density, v(1), v(), v(), none, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_hist::no_bins)},
    {"histogram_limits_in_wrong_order", Data::density, x5, y4, e4, 3, 2, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_hist::limits_reversed)},
    {"histogram_lower_limit_above_data", Data::density, x5, y4, e4, 5, 6, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_hist::lower_above_data)},
    {"histogram_upper_limit_below_data", Data::density, x5, y4, e4, none, -2, 0, 0,
     kernel_failure, printed(hist_hi_below)},
    {"histogram_lower_warning_then_upper_failure", Data::density, x5, y4, e4, -3, -2, 0,
     0, kernel_failure, printed(hist_lo_below, hist_hi_below)},
    {"histogram_sizes_are_checked_before_limits", Data::contents, x5, y5, e5, 3, 2, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_hist::x_and_signal)},

    {"points_x_not_as_long_as_y", Data::points, x5, y4, e4, none, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_points::x_and_signal)},
    {"points_e_not_as_long_as_y", Data::points, x5, y5, e4, none, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_points::signal_and_error)},
    {"points_one_point_is_too_few", Data::points, v(1), v(1), v(1), none, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_points::too_few_points)},
    {"points_limits_in_wrong_order", Data::points, x5, y5, e5, 2, 1, 0, 0, kernel_failure,
     printed(tofspec::texts::integrate_1d_points::limits_reversed)},
    {"points_lower_limit_above_data", Data::points, x5, y5, e5, 4.5, none, 0, 0,
     kernel_failure, printed(tofspec::texts::integrate_1d_points::lower_above_data)},
    {"points_upper_limit_below_data", Data::points, x5, y5, e5, none, -0.5, 0, 0,
     kernel_failure, printed(points_hi_below)},
    {"points_lower_warning_then_upper_failure", Data::points, x5, y5, e5, -3, -2, 0, 0,
     kernel_failure, printed(points_lo_below, points_hi_below)},
};

TEST(Integrate, failures_print_their_lines_and_give_zero) {
  for (const bool test_order : {false, true}) {
    for (const auto& c : failures) {
      SCOPED_TRACE(c.name + std::string(test_order ? " (order tested)" : ""));
      tofspec::testing::clear_remarks();
      std::int32_t IERR = 0;
      const auto [integral, error] = integrate(IERR, c, test_order);
      EXPECT_EQ(IERR, c.IERR);
      EXPECT_EQ(integral, 0.0);
      EXPECT_EQ(error, 0.0);
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAreArray(c.lines));
    }
  }
}

// x = 0 to 10 with elements changed: ten bins, or eleven points. The limits
// 2.5 and 7.5 leave positions 1 to 3 and 9 to 11 outside the stretch between
// them; with its order tested, an x that does not ascend anywhere gives (0, 0)
// and prints nothing, whatever the limits or the sizes would have printed.
struct Unordered {
  const char* name;
  std::vector<std::size_t> at; // positions from 1
  std::vector<double> values;
  std::optional<double> xlo = 2.5, xhi = 7.5;
  std::size_t n = 10; // y and e, for histogram data; points take one more
};

const Unordered unordered[] = {
    {"fall_before_the_limits", {2}, v(-1)},
    {"fall_between_the_limits", {6}, v(3.5)},
    {"fall_after_the_limits", {11}, v(8.5)},
    {"nan_first", {1}, v(nan)},
    {"nan_before_the_limits", {3}, v(nan)},
    {"nan_between_the_limits", {5}, v(nan)},
    {"nan_last", {11}, v(nan)},
    {"fall_onto_the_first_position_between", {4}, v(1.5)},
    {"fall_from_the_last_position_between", {9}, v(6.9)},
    {"fall_without_limits", {7}, v(4.5), none, none},
    {"fall_with_limits_beyond_both_ends", {7}, v(4.5), -1.0, 20.0},
    {"fall_with_the_limits_reversed", {7}, v(4.5), 6.0, 3.0},
    {"fall_with_the_lower_limit_above_the_data", {7}, v(4.5), 20.0, none},
    {"fall_with_the_upper_limit_below_the_data", {2}, v(-1), -3.0, -2.0},
    {"fall_within_one_bin", {11}, v(8.5), 5.25, 5.75},
    {"fall_with_sizes_that_disagree", {7}, v(4.5), 2.5, 7.5, 7},
    {"nan_everywhere", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, std::vector<double>(11, nan)},
};

TEST(Integrate, x_out_of_order_is_refused_silently_when_its_order_is_tested) {
  for (const Data data : {Data::density, Data::contents, Data::points}) {
    for (const auto& u : unordered) {
      SCOPED_TRACE(u.name + std::string(data == Data::points ? " (points)" : ""));
      std::vector<double> x = v(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
      for (std::size_t i = 0; i < u.at.size(); ++i)
        x[u.at[i] - 1] = u.values[i];
      const std::size_t n = data == Data::points ? u.n + 1 : u.n;
      const IntegrateCase c{"",
                            data,
                            x,
                            std::vector<double>(n, 1.0),
                            std::vector<double>(n, 1.0),
                            u.xlo,
                            u.xhi,
                            0,
                            0,
                            0,
                            printed()};
      tofspec::testing::clear_remarks();
      std::int32_t IERR = 0;
      const auto [integral, error] = integrate(IERR, c, true);
      EXPECT_EQ(IERR, tofspec::abscissae_not_ascending);
      EXPECT_EQ(integral, 0.0);
      EXPECT_EQ(error, 0.0);
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAreArray(printed()));
    }
  }
}

// Strictly ascending abscissae with random spacings.
std::vector<double> ascending(std::mt19937& rng, std::size_t n) {
  std::uniform_real_distribution<double> step(0.01, 2.0);
  std::vector<double> x(n);
  x[0] = std::uniform_real_distribution<double>(-5.0, 5.0)(rng);
  for (std::size_t i = 1; i < n; ++i)
    x[i] = x[i - 1] + step(rng);
  return x;
}

TEST(IntegrateProperty, histogram_limits_on_boundaries_sum_whole_bins) {
  std::mt19937 rng(20240501);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = 1 + rng() % 40;
    const std::vector<double> x = ascending(rng, n + 1);
    std::vector<double> y(n), e(n);
    for (std::size_t k = 0; k < n; ++k) {
      y[k] = value(rng);
      e[k] = value(rng);
    }
    std::size_t i = rng() % (n + 1), j = rng() % (n + 1);
    if (i > j)
      std::swap(i, j);
    double sum = 0, variance = 0;
    for (std::size_t k = i; k < j; ++k) {
      sum += y[k] * (x[k + 1] - x[k]);
      variance += std::pow(e[k] * (x[k + 1] - x[k]), 2);
    }
    std::int32_t IERR = 0;
    const auto [integral, error] =
        tofspec::integrate_1d_hist(IERR, x, y, e, true, x[i], x[j]);
    ASSERT_EQ(IERR, 0);
    EXPECT_NEAR(integral, sum, 1e-12 * (1 + std::abs(sum)));
    EXPECT_NEAR(error, std::sqrt(variance), 1e-12 * (1 + std::sqrt(variance)));
  }
}

TEST(IntegrateProperty, points_integrate_a_straight_line_exactly) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coefficient(-2.0, 2.0), unit(0.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = 2 + rng() % 30;
    const std::vector<double> x = ascending(rng, n);
    const double a = coefficient(rng), b = coefficient(rng);
    std::vector<double> y(n), e(n, 1.0);
    for (std::size_t i = 0; i < n; ++i)
      y[i] = a + b * x[i];
    // Limits anywhere in the data, often between the same two points.
    const double span = x.back() - x.front();
    double lo = x.front() + span * unit(rng);
    double hi =
        trial % 3 == 0 ? lo + (span * 0.05) * unit(rng) : x.front() + span * unit(rng);
    hi = std::min(hi, x.back());
    if (lo > hi)
      std::swap(lo, hi);
    const double exact = a * (hi - lo) + b * 0.5 * (hi * hi - lo * lo);
    std::int32_t IERR = 0;
    const auto [integral, error] = tofspec::integrate_1d_points(IERR, x, y, e, lo, hi);
    ASSERT_EQ(IERR, 0);
    EXPECT_NEAR(integral, exact, 1e-10 * (1 + std::abs(exact)));
    EXPECT_GE(error, 0.0);
  }
}

// Abscissae from a lattice, with repeats, and limits on lattice values, so that limits
// often fall on boundaries or points: marking with NaN or an infinity every value
// whose weight is 0 (its bin or the stretch around its point does not reach into the
// limits) leaves the result as it is, exactly. Only the sign of an empty integral's
// zero may differ: 0 x v is -0 for a negative v, and a NaN has no sign to give.
TEST(IntegrateProperty, values_of_zero_weight_never_enter) {
  std::mt19937 rng(1414);
  std::uniform_int_distribution<int> lattice(0, 24);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  const double marks[] = {nan, inf, -inf};
  for (int trial = 0; trial < 3000; ++trial) {
    const auto data = static_cast<Data>(trial % 3);
    const std::size_t n = (data == Data::points ? 2 : 1) + rng() % 12;
    std::vector<double> x(data == Data::points ? n : n + 1);
    for (double& v : x)
      v = 0.5 * lattice(rng);
    std::sort(x.begin(), x.end());
    std::vector<double> y(n), e(n);
    for (std::size_t k = 0; k < n; ++k) {
      y[k] = value(rng);
      e[k] = value(rng);
    }
    const auto limit = [&]() -> std::optional<double> {
      if (rng() % 5 == 0)
        return std::nullopt;
      return 0.5 * lattice(rng);
    };
    std::optional<double> xlo = limit(), xhi = limit();
    if (xlo && xhi && *xlo > *xhi)
      std::swap(xlo, xhi);
    const IntegrateCase clean{"", data, x, y, e, xlo, xhi, 0, 0, 0, printed()};
    std::int32_t IERR = 0;
    const auto [integral, error] = integrate(IERR, clean);
    if (IERR == kernel_failure)
      continue;
    // Where each value's weight lies: its bin, or the stretches on both sides of its
    // point.
    const double xa = std::max(xlo.value_or(x.front()), x.front());
    const double xb = std::min(xhi.value_or(x.back()), x.back());
    IntegrateCase marked = clean;
    for (std::size_t k = 0; k < n; ++k) {
      const double from = data == Data::points ? x[k == 0 ? 0 : k - 1] : x[k];
      const double to = data == Data::points ? x[std::min(k + 1, n - 1)] : x[k + 1];
      // Bin contents count in full between the limits, whatever the bin's width.
      const bool counted_in_full = data == Data::contents && from == to;
      if (std::min(to, xb) - std::max(from, xa) > 0 || counted_in_full)
        continue;
      marked.y[k] = marks[rng() % 3];
      marked.e[k] = marks[rng() % 3];
    }
    const auto [marked_integral, marked_error] = integrate(IERR, marked);
    ASSERT_EQ(marked_integral, integral) << "trial " << trial;
    ASSERT_EQ(marked_error, error) << "trial " << trial;
  }
  tofspec::testing::clear_remarks();
}

// Unsorted abscissae and NaN limits are not refused; whatever positions the search
// gives must stay inside the arrays (the sanitizer build watches the reads).
TEST(IntegrateProperty, unsorted_data_and_nan_limits_stay_inside_the_arrays) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  for (int trial = 0; trial < 2000; ++trial) {
    const std::size_t n = 1 + rng() % 8;
    std::vector<double> x(n + 1), y(n), e(n);
    for (auto& v : x)
      v = value(rng);
    for (std::size_t k = 0; k < n; ++k)
      y[k] = e[k] = value(rng);
    const auto pick = [&]() -> std::optional<double> {
      switch (rng() % 4) {
      case 0:
        return std::nullopt;
      case 1:
        return nan;
      default:
        return value(rng);
      }
    };
    const auto xlo = pick(), xhi = pick();
    std::int32_t IERR = 0;
    tofspec::integrate_1d_hist(IERR, x, y, e, trial % 2 == 0, xlo, xhi);
    const std::vector<double> xp(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    if (n >= 2)
      tofspec::integrate_1d_points(IERR, xp, y, e, xlo, xhi);
  }
  tofspec::testing::clear_remarks();
}

// With its order tested, x is refused exactly when it does not ascend; x that
// does ascend gives the bits, the status and the lines that it gives untested.
TEST(IntegrateProperty, testing_the_order_refuses_exactly_the_x_that_do_not_ascend) {
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  const auto same_bits = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t n = 1 + rng() % 12;
    std::vector<double> x = ascending(rng, n + 1), y(n), e(n);
    if (rng() % 8 == 0)
      x[rng() % x.size()] = x[rng() % x.size()]; // repeats, or a fall
    if (rng() % 8 == 0) // the same infinity repeated at an end ascends
      std::fill(x.begin() + static_cast<std::ptrdiff_t>(rng() % x.size()), x.end(), inf);
    if (rng() % 8 == 0)
      std::fill(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(rng() % x.size()),
                -inf);
    if (rng() % 8 == 0) // zeros of both signs, which ascend either way round
      for (std::size_t k = rng() % x.size(); k < x.size() && x[k] <= 0; ++k)
        x[k] = rng() % 2 == 0 ? 0.0 : -0.0;
    for (int faults = static_cast<int>(rng() % 4) - 1; faults > 0; --faults)
      x[rng() % x.size()] = rng() % 3 == 0 ? nan : value(rng);
    for (std::size_t k = 0; k < n; ++k) {
      y[k] = value(rng);
      e[k] = value(rng);
    }
    const auto pick = [&]() -> std::optional<double> {
      switch (rng() % 6) {
      case 0:
        return std::nullopt;
      case 1:
        return nan;
      case 2:
        return x[rng() % x.size()];
      default:
        return 1.5 * value(rng);
      }
    };
    const auto xlo = pick(), xhi = pick();
    const bool points = trial % 3 == 0 && n >= 2;
    const std::vector<double> xs(x.begin(),
                                 x.end() - static_cast<std::ptrdiff_t>(points ? 1 : 0));
    const Data data = points           ? Data::points
                      : trial % 3 == 1 ? Data::contents
                                       : Data::density;
    const IntegrateCase c{"", data, xs, y, e, xlo, xhi, 0, 0, 0, printed()};
    const bool ascends = tofspec::first_not_ascending(xs) == xs.size();
    tofspec::testing::clear_remarks();
    std::int32_t IERR_untested = 0;
    const auto untested = integrate(IERR_untested, c);
    const auto lines = tofspec::testing::remarks();
    tofspec::testing::clear_remarks();
    std::int32_t IERR = 0;
    const auto tested = integrate(IERR, c, true);
    SCOPED_TRACE(trial);
    if (!ascends) {
      EXPECT_EQ(IERR, tofspec::abscissae_not_ascending);
      EXPECT_TRUE(same_bits(tested.first, 0.0) && same_bits(tested.second, 0.0));
      EXPECT_TRUE(tofspec::testing::remarks().empty());
    } else {
      EXPECT_EQ(IERR, IERR_untested);
      EXPECT_TRUE(same_bits(tested.first, untested.first));
      EXPECT_TRUE(same_bits(tested.second, untested.second));
      EXPECT_EQ(tofspec::testing::remarks(), lines);
    }
  }
  tofspec::testing::clear_remarks();
}

} // namespace
