/*
 * Checks how a rebinning descriptor, values that alternate boundary, width, boundary, is turned
 * into a list of output boundaries. Most tests make two calls on the same input: a sizing pass
 * that returns a count, then a filling pass into an array of that length, and compare status,
 * values and printed remarks. Tables hold the fixed cases, while seeded random ones compare the
 * boundaries with the formula and the two passes with each other. Remarks gather in a log shared
 * by the tests, so it is cleared before a case whose messages are compared. The last two tests go
 * through the pointer-and-length entry points instead.
 */
#include "base/kernel_status.h"
#include "rebin/rebin_1d_hist_get_xarr.h"
#include "rebin/rebin_texts.h"
#include "rebin/spectrum_rebin_get_marr.h"
#include "rebin/spectrum_rebin_get_xarr.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pointwise;
using tofspec::kernel_failure;
using tofspec::rebin_1d_hist_get_xarr;
using Values = std::vector<double>;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
// Uneven gaps make boundaries kept from this x easy to tell from those computed with a width.
const Values input_x = {0, 1.5, 2.5, 3, 4.5, 6};

// Keeps an absent x apart from an empty one: a kept range fails without x but accepts an x of no
// elements. The span only views the caller's vector, so that vector must outlive the call it is
// passed to.
std::optional<std::span<const double>> given(const std::optional<Values>& x) {
  if (!x)
    return std::nullopt;
  return std::span<const double>(*x);
}

// The two passes gridlay makes: count, then fill an array of exactly that count.
struct Built {
  std::int32_t sizing_IERR, filling_IERR, nout;
  Values xout;
};

// The statuses start at 1 and the count at -1, so a pass that left them unwritten would show up in
// the checks. The second call depends on the first, whose count gives the array its length; a
// negative count is raised to 0 before the cast, which would otherwise ask for a huge array.
Built build(const Values& xbounds, const std::optional<Values>& x) {
  Built b{1, 1, -1, {}};
  rebin_1d_hist_get_xarr(b.sizing_IERR, xbounds, given(x), &b.nout, std::nullopt);
  b.xout.assign(static_cast<std::size_t>(std::max(b.nout, 0)), -1.0);
  rebin_1d_hist_get_xarr(b.filling_IERR, xbounds, given(x), nullptr,
                         std::span<double>(b.xout));
  return b;
}

// The sign of a width picks the kind of range: positive steps linearly, negative multiplies by 1 -
// width, and zero keeps the boundaries of x that lie inside the range. Two values alone, with no
// width, also make a kept range.
struct BoundaryCase {
  const char* name;
  Values xbounds;
  std::optional<Values> x;
  Values xout;
};

// For example, {1, -1, 10} has the ratio 1 - (-1) = 2 and gives 1, 2, 4, 8; the next, 16, is past
// the end, so 10 closes a shorter last bin. In {0, 0.25, 1} the fourth step lands on 1 itself,
// which appears once. Where two ranges meet, their common boundary also appears once.
const BoundaryCase cases[] = {
    {"exact_multiple_gives_no_sliver_bin", {0, 0.25, 1}, {}, {0, 0.25, 0.5, 0.75, 1}},
    {"last_linear_bin_is_narrower", {0, 0.3, 1}, {}, {0, 0.3, 0.3 * 2, 0.3 * 3, 1}},
    {"logarithmic_bins_grow_by_one_minus_width", {1, -1, 10}, {}, {1, 2, 4, 8, 10}},
    {"linear_then_kept_input_boundaries",
     {0, 1, 2, 0, 5},
     input_x,
     {0, 1, 2, 2.5, 3, 4.5, 5}},
    {"two_values_keep_inner_boundaries_once", {2.5, 4.5}, input_x, {2.5, 3, 4.5}},
    {"kept_range_over_all_of_x", {0, 0, 6}, input_x, {0, 1.5, 2.5, 3, 4.5, 6}},
    {"linear_then_logarithmic", {0, 0.5, 1, -1, 4}, {}, {0, 0.5, 1, 2, 4}},
    {"width_beyond_range_gives_one_bin", {0, 5, 1}, {}, {0, 1}},
    {"ratio_beyond_range_gives_one_bin", {1, -20, 2}, {}, {1, 2}},
    {"infinite_width_gives_one_bin", {0, inf, 1}, {}, {0, 1}},
    {"infinite_ratio_gives_one_bin", {1, -inf, 2}, {}, {1, 2}},
    {"kept_range_above_x_gives_its_lower_boundary", {10, 0, 12}, input_x, {10, 12}},
    {"kept_range_below_x_gives_its_lower_boundary", {-5, 0, -1}, input_x, {-5, -1}},
    {"kept_range_between_boundaries_of_x", {1.6, 0, 2.4}, input_x, {1.6, 2.4}},
    {"empty_x_gives_lower_boundaries_only", {0, 0, 5, 1, 7}, Values{}, {0, 5, 6, 7}},
    {"one_element_x_is_not_checked_for_order", {0, 0, 5}, Values{2}, {0, 2, 5}},
    {"x_order_is_not_checked_without_kept_range",
     {0, 0.5, 1},
     Values{3, 2, 1},
     {0, 0.5, 1}},
};

TEST(Rebin1dHistGetXarr, both_passes_match_table) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tofspec::testing::clear_remarks();
    const Built b = build(c.xbounds, c.x);
    EXPECT_EQ(b.sizing_IERR, 0);
    EXPECT_EQ(b.filling_IERR, 0);
    EXPECT_EQ(b.nout, static_cast<std::int32_t>(c.xout.size()));
    EXPECT_THAT(b.xout, Pointwise(DoubleNear(1e-13), c.xout));
    EXPECT_THAT(tofspec::testing::remarks(), IsEmpty());
  }
}

TEST(Rebin1dHistGetXarr, linear_boundaries_are_multiples_of_the_width) {
  // Each boundary is d * q + lo, not a running sum (which would drift).
  const Built b = build({1, 0.1, 2}, {});
  // Stops the test here on a wrong count, since the loop below indexes the first ten values. The
  // eleventh is the upper end of the range and is not compared.
  ASSERT_EQ(b.nout, 11);
  for (std::size_t q = 0; q < 10; ++q)
    EXPECT_EQ(b.xout[q], 0.1 * static_cast<double>(q) + 1) << q;
}

// A logarithmic boundary is lo e^(q L), L = log(1 - d), from the C library's own
// exp and log, whose last bits differ from one C library to another: each is the
// bits this platform's library gives, on ranges drawn at run time.
TEST(Rebin1dHistGetXarr, logarithmic_boundaries_take_the_c_librarys_exp_and_log) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> lower(1e-3, 1e3), growth(1e-3, 2),
      span(1.5, 1e3);
  for (int trial = 0; trial < 100; ++trial) {
    // The ratio 1 - d lies between 1.001 and 3 and hi is at least 1.5 lo, so the ranges are valid
    // and need at most about 7000 bins.
    const double lo = lower(rng), d = -growth(rng), hi = lo * span(rng);
    SCOPED_TRACE(testing::Message() << lo << ", " << d << ", " << hi);
    const Built b = build({lo, d, hi}, {});
    ASSERT_EQ(b.filling_IERR, 0);
    ASSERT_GE(b.nout, 2);
    const double L = std::log(1.0 - d);
    // Leaves out the last boundary, which is hi itself and not a power of the ratio. The
    // comparison is exact, so the operations here must stay in the same order as in the formula.
    for (std::size_t q = 0; q + 1 < b.xout.size(); ++q)
      ASSERT_EQ(b.xout[q], lo * std::exp(static_cast<double>(q) * L)) << q;
    EXPECT_EQ(b.xout.back(), hi);
  }
}

// Remarks are compared as whole lines of 132 characters, so the message is filled with blanks to
// that width.
std::string padded(std::string text) {
  text.resize(132, ' ');
  return text;
}

struct FailureCase {
  const char* name;
  Values xbounds;
  std::optional<Values> x;
  const char* message;
};

const char* const size_text = tofspec::texts::rebin_1d_hist_get_xarr::xbounds_size;
const char* const order_text = tofspec::texts::rebin_1d_hist_get_xarr::bounds_order;
const char* const log_text = tofspec::texts::rebin_1d_hist_get_xarr::log_from_zero;
const char* const no_x_text = tofspec::texts::rebin_1d_hist_get_xarr::no_x;
const char* const x_order_text = tofspec::texts::rebin_1d_hist_get_xarr::x_order;
const char* const too_small_text =
    tofspec::texts::rebin_1d_hist_get_xarr::output_too_small;

// Order matters where a descriptor has two faults: {0, -1, 1, 0, 0.5} starts a logarithmic range
// at 0 and then falls from 1 to 0.5, and the first range gives the message. With the width -1e-300
// the ratio 1 - d rounds to exactly 1, so the steps never move. {0, 1, 2147483647} needs
// 2147483648 boundaries, one more than a 32-bit signed length holds.
const FailureCase failures[] = {
    {"no_values", {}, input_x, size_text},
    {"one_value", {1}, input_x, size_text},
    {"four_values", {0, 1, 2, 3}, input_x, size_text},
    {"six_values", {0, 1, 2, 3, 4, 5}, input_x, size_text},
    {"falling_range", {0, 1, 0}, input_x, order_text},
    {"empty_range_of_two_values", {1, 1}, input_x, order_text},
    {"falling_second_range", {0, 1, 2, 1, 1}, input_x, order_text},
    {"nan_lower_boundary", {nan, 1, 2}, input_x, order_text},
    {"nan_upper_boundary_of_kept_range", {0, 0, nan}, input_x, order_text},
    {"nan_upper_boundary_of_two_values", {3.5, nan}, input_x, order_text},
    {"logarithmic_from_zero", {0, -0.5, 4}, input_x, log_text},
    {"logarithmic_from_below_zero", {-1, -1, 4}, input_x, log_text},
    {"first_failing_range_wins", {0, -1, 1, 0, 0.5}, input_x, log_text},
    {"kept_range_without_x", {0, 0, 1}, std::nullopt, no_x_text},
    {"two_values_without_x", {0, 2}, std::nullopt, no_x_text},
    {"x_with_repeated_boundary", {0, 0, 5}, Values{0, 1, 1, 2}, x_order_text},
    {"x_falling", {0, 1, 1, 0, 5}, Values{2, 1}, x_order_text},
    {"x_with_nan", {0, 0, 5}, Values{0, 1, nan, 3}, x_order_text},
    {"x_with_two_equal_infinities", {0, 0, 5}, Values{0, 1, inf, inf}, x_order_text},
    {"infinite_linear_range", {-inf, 1, 0}, input_x, too_small_text},
    {"infinite_logarithmic_range", {1, -1, inf}, input_x, too_small_text},
    {"more_bins_than_a_length_holds", {0, 1e-300, 1}, input_x, too_small_text},
    {"ratio_that_rounds_to_one", {1, -1e-300, 2}, input_x, too_small_text},
    {"count_just_past_a_length", {0, 1, 2147483647}, input_x, too_small_text},
};

TEST(Rebin1dHistGetXarr, failures_print_a_padded_line_in_either_pass) {
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    tofspec::testing::clear_remarks();
    // Starts from success and a nonzero count, so the failing call has to overwrite both.
    std::int32_t IERR = 0, nout = 99;
    rebin_1d_hist_get_xarr(IERR, c.xbounds, given(c.x), &nout, std::nullopt);
    EXPECT_EQ(IERR, kernel_failure);
    EXPECT_EQ(nout, 0);
    Values xout(8, -1.0);
    IERR = 0;
    rebin_1d_hist_get_xarr(IERR, c.xbounds, given(c.x), nullptr, std::span<double>(xout));
    EXPECT_EQ(IERR, kernel_failure);
    // One line for each pass: the sizing call prints the same message as the filling call, even
    // for an output that is too small.
    EXPECT_THAT(tofspec::testing::remarks(),
                ElementsAre(padded(c.message), padded(c.message)));
  }
}

// The boundaries 0 to 2147483646 number 2147483647, the largest 32-bit signed value. Only the
// sizing pass runs, as an array of that many doubles would take about 16 GiB.
TEST(Rebin1dHistGetXarr, largest_count_that_a_length_holds_is_sized) {
  std::int32_t IERR = 1, nout = 0;
  rebin_1d_hist_get_xarr(IERR, Values{0, 1, 2147483646}, std::nullopt, &nout,
                         std::nullopt);
  EXPECT_EQ(IERR, 0);
  EXPECT_EQ(nout, 2147483647);
}

TEST(Rebin1dHistGetXarr, capacity_bounds_the_boundaries) {
  const Values xbounds = {0, 1, 2, 0.5, 3}; // 0, 1, 2, 2.5, 3
  struct {
    std::size_t capacity;
    std::int32_t IERR;
    // Each range is written whole or not at all. With room for 4, the first range stores 0 and 1,
    // but the second needs 2, 2.5 and the closing 3, so the last two slots keep their -1. With
    // room for 7, the slots after the fifth boundary are set to 0.
    Values xout;
  } const capacities[] = {
      {0, kernel_failure, {}},
      {1, kernel_failure, {-1}},
      {4, kernel_failure, {0, 1, -1, -1}},
      {5, 0, {0, 1, 2, 2.5, 3}},
      {7, 0, {0, 1, 2, 2.5, 3, 0, 0}},
  };
  for (const auto& c : capacities) {
    SCOPED_TRACE(c.capacity);
    tofspec::testing::clear_remarks();
    Values xout(c.capacity, -1.0);
    std::int32_t IERR = 1;
    rebin_1d_hist_get_xarr(IERR, xbounds, std::nullopt, nullptr, std::span<double>(xout));
    EXPECT_EQ(IERR, c.IERR);
    EXPECT_THAT(xout, ElementsAreArray(c.xout));
    if (c.IERR != 0) {
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(padded(too_small_text)));
    }
  }
}

// The first range stores 0 and 0.5; the second is a kept range with no x and fails. The shared
// boundary 1 belongs to the second range, so it is not written, and the tail keeps its -1 instead
// of being zeroed.
TEST(Rebin1dHistGetXarr, boundaries_before_a_failing_range_stay) {
  Values xout(6, -1.0);
  std::int32_t IERR = 0;
  rebin_1d_hist_get_xarr(IERR, Values{0, 0.5, 1, 0, 3}, std::nullopt, nullptr,
                         std::span<double>(xout));
  EXPECT_EQ(IERR, kernel_failure);
  EXPECT_THAT(xout, ElementsAre(0, 0.5, -1, -1, -1, -1));
}

// A long x is tested for its order in pieces: a single step that does not rise
// is found wherever it is: at the first, the last or any step between.
TEST(Rebin1dHistGetXarr, one_step_out_of_order_anywhere_in_a_long_x_is_refused) {
  Values x(2000);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<double>(i);
  // Both ends lie outside x, so all 2000 values are kept and the two ends added, which makes 2002.
  const Values kept = {-0.5, 0, 1999.5};
  std::int32_t IERR = 1, nout = 0;
  rebin_1d_hist_get_xarr(IERR, kept, std::span<const double>(x), &nout, std::nullopt);
  EXPECT_EQ(IERR, 0);
  EXPECT_EQ(nout, 2002);
  // Covers the first and last steps and those around 512, with 1024 as a further multiple. Each is
  // tried with a repeated value and with a falling one, since x must rise strictly.
  for (const std::size_t at : {1, 2, 511, 512, 513, 1024, 1998, 1999}) {
    for (const double value : {x[at - 1], x[at - 1] - 0.5}) {
      SCOPED_TRACE(testing::Message() << "step " << at << " to " << value);
      tofspec::testing::clear_remarks();
      Values bad = x;
      bad[at] = value;
      IERR = 0;
      rebin_1d_hist_get_xarr(IERR, kept, std::span<const double>(bad), &nout,
                             std::nullopt);
      EXPECT_EQ(IERR, kernel_failure);
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(padded(x_order_text)));
    }
  }
}

// Random descriptors, in and out of order, with NaNs among them and in x: the filling
// pass fails exactly when the sizing pass does, and otherwise fills exactly the count
// it gave, inside the array. Run under the sanitizers.
TEST(Rebin1dHistGetXarr, random_descriptors_size_exactly_what_they_fill) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> where(-10, 10), width(0.05, 3), unit(0, 1);
  int built = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    // One to four ranges, so 3, 5, 7 or 9 values, with boundaries at even positions and widths at
    // odd ones.
    const std::size_t p = 1 + rng() % 4;
    Values xbounds(2 * p + 1);
    for (std::size_t r = 0; r <= p; ++r)
      xbounds[2 * r] = where(rng);
    // A third of the trials stay unsorted so that falling ranges occur too. The sort has to come
    // before the widths are filled in, or it would mix them with the boundaries.
    if (trial % 3 != 0)
      std::sort(xbounds.begin(), xbounds.end());
    for (std::size_t r = 0; r < p; ++r) {
      const double u = unit(rng);
      // About 30% linear widths, 30% logarithmic, 35% kept ranges and 5% NaN.
      xbounds[2 * r + 1] = u < 0.3    ? width(rng)
                           : u < 0.6  ? -0.1 * width(rng)
                           : u < 0.95 ? 0
                                      : nan;
    }
    Values x(rng() % 12);
    for (double& v : x)
      v = where(rng);
    std::sort(x.begin(), x.end());
    // Placed after the sort, because NaN has no order and std::sort needs one.
    if (trial % 7 == 0 && !x.empty())
      x[rng() % x.size()] = nan;
    std::int32_t sizing = 1, filling = 1, nout = -1;
    rebin_1d_hist_get_xarr(sizing, xbounds, std::span<const double>(x), &nout,
                           std::nullopt);
    ASSERT_GE(nout, 0);
    // After a failed sizing pass the count may be 0; the filling pass then gets an empty array and
    // must still report the same status.
    Values xout(static_cast<std::size_t>(nout));
    rebin_1d_hist_get_xarr(filling, xbounds, std::span<const double>(x), nullptr,
                           std::span<double>(xout));
    EXPECT_EQ(filling, sizing);
    if (sizing == 0) {
      ++built;
      EXPECT_GE(nout, 2);
      EXPECT_EQ(xout.back(), xbounds.back());
    }
  }
  // Guards against a run in which nearly every descriptor is refused and the checks on built
  // arrays hardly execute.
  EXPECT_GT(built, 100);
}

TEST(SpectrumRebinBoundaries, passes_agree_through_raw_lengths) {
  const Values xbounds = {0, 1, 2, 0, 5, 99};
  std::int32_t IERR = 1, m = 0;
  // The sixth descriptor value and the last boundary of x lie beyond the lengths.
  tofspec::spectrum_rebin_get_marr(IERR, 5, xbounds.data(), 5, input_x.data(), m);
  ASSERT_EQ(IERR, 0);
  ASSERT_EQ(m, 7);
  // One slot more than m, so the -1 left at the end shows that the filling call stops at the
  // length it is given.
  Values xout(8, -1.0);
  IERR = 1;
  tofspec::spectrum_rebin_get_xarr(IERR, 5, xbounds.data(), 5, input_x.data(), m,
                                   xout.data());
  EXPECT_EQ(IERR, 0);
  EXPECT_THAT(xout, ElementsAre(0, 1, 2, 2.5, 3, 4.5, 5, -1));
}

TEST(SpectrumRebinBoundaries, negative_lengths_count_as_zero) {
  tofspec::testing::clear_remarks();
  std::int32_t IERR = 0, m = 5;
  // The null pointer goes with a length that counts as zero, so the descriptor is empty and fails
  // on its size.
  tofspec::spectrum_rebin_get_marr(IERR, -3, nullptr, 0, nullptr, m);
  EXPECT_EQ(IERR, kernel_failure);
  EXPECT_EQ(m, 0);
  EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(padded(size_text)));
  // A negative nx is an empty x, still present: a kept range keeps its ends.
  const Values xbounds = {0, 0, 5};
  IERR = 1;
  tofspec::spectrum_rebin_get_marr(IERR, 3, xbounds.data(), -4, nullptr, m);
  EXPECT_EQ(IERR, 0);
  EXPECT_EQ(m, 2);
  Values xout(2);
  tofspec::spectrum_rebin_get_xarr(IERR, 3, xbounds.data(), -4, nullptr, m, xout.data());
  EXPECT_EQ(IERR, 0);
  EXPECT_THAT(xout, ElementsAre(0, 5));
}

} // namespace
