#include "base/kernel_status.h"
#include "base/lower_index.h"
#include "base/upper_index.h"
#include "bits.h"
#include "random_histogram.h"
#include "references/regroup_1d_hist_reference.h"
#include "regroup/regroup_1d_hist.h"
#include "regroup/regroup_texts.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using tofspec::kernel_failure;
using Values = std::vector<double>;

const double h = std::sqrt(2.0) / 2;
const double unwritten = -7;

// One call of the kernel: absent arrays are nullopt, present ones may be empty.
struct Call {
  double XMIN, DX, XMAX;
  Values XIN;
  std::optional<Values> YIN = std::nullopt, EIN = std::nullopt;
  std::optional<std::size_t> nxout = std::nullopt, nyout = std::nullopt,
                             neout = std::nullopt;
  bool nout = true;
};

struct Result {
  std::int32_t IERR = 0;
  std::int32_t NOUT = 99;
  Values XOUT, YOUT, EOUT;
  std::vector<std::string> lines;
};

std::optional<std::span<const double>> given(const std::optional<Values>& v) {
  if (!v)
    return std::nullopt;
  return std::span<const double>(*v);
}

std::optional<std::span<double>> given(std::optional<std::size_t> n, Values& storage) {
  if (!n)
    return std::nullopt;
  storage.assign(*n, unwritten);
  return std::span<double>(storage);
}

Result run(const Call& c) {
  Result r;
  tofspec::testing::clear_remarks();
  const auto XOUT = given(c.nxout, r.XOUT), YOUT = given(c.nyout, r.YOUT),
             EOUT = given(c.neout, r.EOUT);
  tofspec::regroup_1d_hist(r.IERR, c.XMIN, c.DX, c.XMAX, c.XIN, given(c.YIN),
                           given(c.EIN), XOUT, YOUT, EOUT, c.nout ? &r.NOUT : nullptr);
  r.lines = tofspec::testing::remarks();
  return r;
}

std::string in_buffer(const std::string& message) {
  return message + std::string(132 - message.size(), ' ');
}

// Filling calls with outputs sized for exactly the expected bins.
Call filling(double XMIN, double DX, double XMAX, Values XIN, Values YIN, Values EIN,
             std::size_t bins) {
  return {XMIN,           DX,       XMAX, std::move(XIN), std::move(YIN),
          std::move(EIN), bins + 1, bins, bins,           false};
}

struct ValueCase {
  const char* name;
  Call call;
  Values XOUT, YOUT, EOUT;
};

const ValueCase value_cases[] = {
    {"last_bin_short_of_the_width_is_left_out",
     filling(0, 2, 5, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, 2),
     {0, 2, 4},
     {1.5, 3.5},
     {h, h}},
    {"logarithmic_bins_double_and_keep_a_flat_signal_flat",
     filling(1, -1, 8, {1, 1.5, 2, 3, 4, 6, 8}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},
             3),
     {1, 2, 4, 8},
     {1, 1, 1},
     {h, h, h}},
    {"zero_width_keeps_each_complete_bin_in_range",
     filling(0.5, 0, 3.5, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, 2),
     {1, 2, 3},
     {2, 3},
     {2, 3}},
    {"target_met_exactly_closes_the_bin",
     filling(0, 1, 2, {0, 0.5, 1, 1.5, 2}, {1, 3, 5, 7}, {2, 2, 2, 2}, 2),
     {0, 1, 2},
     {2, 6},
     {h * 2, h * 2}},
    {"unequal_widths_weight_signal_and_errors",
     filling(0, 3, 3, {0, 1, 3}, {4, 1}, {1, 2}, 1),
     {0, 3},
     {2},
     {std::sqrt(17.0) / 3}},
    {"limits_outside_the_data_start_at_the_first_boundary",
     filling(-10, 1.5, 10, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}, 2),
     {0, 2, 4},
     {1.5, 3.5},
     {0, 0}},
    {"xmin_between_boundaries_starts_at_the_next_one",
     filling(0.5, 1, 5, {0, 1, 2, 3}, {9, 2, 4}, {1, 1, 1}, 2),
     {1, 2, 3},
     {2, 4},
     {1, 1}},
    {"logarithmic_ratio_is_met_by_a_boundary_equal_to_it",
     filling(2, -0.5, 10, {2, 3, 4.5, 6}, {1, 1, 1}, {1, 1, 1}, 2),
     {2, 3, 4.5},
     {1, 1},
     {1, 1}},
};

TEST(Regroup1dHist, filling_matches_table) {
  for (const auto& c : value_cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.call);
    EXPECT_EQ(r.IERR, 0);
    EXPECT_THAT(r.lines, ElementsAre());
    EXPECT_THAT(r.XOUT, Pointwise(DoubleNear(1e-14), c.XOUT));
    EXPECT_THAT(r.YOUT, Pointwise(DoubleNear(1e-14), c.YOUT));
    EXPECT_THAT(r.EOUT, Pointwise(DoubleNear(1e-14), c.EOUT));
    EXPECT_EQ(r.NOUT, 99) << "NOUT was not given";

    // The counting pass finds the same number of bins; success leaves IERR as
    // passed in.
    std::int32_t IERR = 17, NOUT = -1;
    tofspec::regroup_1d_hist(IERR, c.call.XMIN, c.call.DX, c.call.XMAX, c.call.XIN,
                             std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, &NOUT);
    EXPECT_EQ(IERR, 17);
    EXPECT_EQ(NOUT, static_cast<std::int32_t>(c.YOUT.size()));
  }
}

TEST(Regroup1dHist, filling_gives_nout_and_leaves_room_after_the_bins_alone) {
  Call c = filling(0, 2, 5, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, 4);
  c.nout = true;
  const Result r = run(c);
  EXPECT_EQ(r.IERR, 0);
  EXPECT_EQ(r.NOUT, 2);
  EXPECT_THAT(r.XOUT,
              Pointwise(DoubleNear(1e-14), Values{0, 2, 4, unwritten, unwritten}));
  EXPECT_THAT(r.YOUT,
              Pointwise(DoubleNear(1e-14), Values{1.5, 3.5, unwritten, unwritten}));
  EXPECT_THAT(r.EOUT, Pointwise(DoubleNear(1e-14), Values{h, h, unwritten, unwritten}));
}

TEST(Regroup1dHist, counting_ignores_data_arrays_given_without_outputs) {
  const Call c{0, 2, 5, {0, 1, 2, 3, 4, 5}, Values{1, 2, 3, 4, 5}, Values{1, 1, 1, 1, 1}};
  const Result r = run(c);
  EXPECT_EQ(r.IERR, 0);
  EXPECT_EQ(r.NOUT, 2);
}

TEST(Regroup1dHist, zero_width_bin_gives_ieee_values_without_failing) {
  const Result r = run(filling(0, 0, 3, {0, 1, 1, 3}, {1, 2, 3}, {1, 1, 1}, 3));
  EXPECT_EQ(r.IERR, 0);
  EXPECT_THAT(r.XOUT, ElementsAre(0, 1, 1, 3));
  EXPECT_TRUE(std::isnan(r.YOUT[1]));
  EXPECT_TRUE(std::isnan(r.EOUT[1]));
}

TEST(Regroup1dHist, zero_width_bin_adds_no_nan_or_infinity_to_its_new_bin) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    const Result r =
        run(filling(0, 1, 3, {0, 1, 1, 2, 3}, {1, bad, 5, 1}, {1, bad, 3, 1}, 3));
    EXPECT_EQ(r.IERR, 0);
    EXPECT_THAT(r.XOUT, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(r.YOUT, ElementsAre(1, 5, 1));
    EXPECT_THAT(r.EOUT, ElementsAre(1, 3, 1));
  }
}

struct FailureCase {
  const char* name;
  Call call;
  const char* message;
};

const Values x5 = {0, 1, 2, 3, 4, 5}, y5 = {1, 2, 3, 4, 5};
const char* const order = tofspec::texts::regroup_1d_hist::limits_order;
const char* const logarithmic = tofspec::texts::regroup_1d_hist::log_from_zero;
const char* const data_sizes = tofspec::texts::regroup_1d_hist::input_sizes;
const char* const one_of_data = tofspec::texts::regroup_1d_hist::inputs_incomplete;
const char* const boundaries = tofspec::texts::regroup_1d_hist::boundaries_length;
const char* const output_sizes = tofspec::texts::regroup_1d_hist::output_sizes;
const char* const outputs_without_data =
    tofspec::texts::regroup_1d_hist::outputs_without_inputs;
const char* const some_outputs = tofspec::texts::regroup_1d_hist::outputs_incomplete;
const char* const nothing_out = tofspec::texts::regroup_1d_hist::nothing_asked;
const char* const no_input_bins = tofspec::texts::regroup_1d_hist::no_input_bins;
const char* const too_short = tofspec::texts::regroup_1d_hist::outputs_too_short;
const char* const no_output_bins = tofspec::texts::regroup_1d_hist::no_output_bins;

const FailureCase failure_cases[] = {
    {"xmin_equal_to_xmax", {2, 1, 2, x5}, order},
    {"xmin_above_xmax", {3, 1, 2, x5}, order},
    {"order_is_checked_before_everything_else",
     {3, -1, 2, {}, y5, std::nullopt, 1, std::nullopt, std::nullopt, false},
     order},
    {"logarithmic_from_zero", {0, -1, 5, x5}, logarithmic},
    {"logarithmic_from_below_zero", {-1, -0.5, 5, x5}, logarithmic},
    {"logarithmic_is_checked_before_sizes",
     {0, -1, 5, x5, Values{1}, Values{1}},
     logarithmic},
    {"signal_shorter_than_bins", {0, 1, 5, x5, Values{1, 2, 3, 4}, y5}, data_sizes},
    {"errors_longer_than_bins", {0, 1, 5, x5, y5, Values{1, 2, 3, 4, 5, 6}}, data_sizes},
    {"data_given_but_one_boundary", {0, 1, 5, {0}, Values{}, Values{}}, data_sizes},
    {"data_given_but_no_boundaries",
     {0, 1, 5, {}, Values{}, Values{}, 3, 2, 2},
     data_sizes},
    {"signal_without_errors", {0, 1, 5, x5, y5, std::nullopt}, one_of_data},
    {"errors_without_signal", {0, 1, 5, x5, std::nullopt, Values{}}, one_of_data},
    {"one_boundary", {0, 1, 5, {0}}, boundaries},
    {"no_boundaries", {0, 1, 5, {}}, boundaries},
    {"boundaries_are_checked_before_outputs", {0, 1, 5, {}, {}, {}, 1}, boundaries},
    {"boundary_output_of_one", {0, 1, 5, x5, y5, y5, 1, 2, 2}, output_sizes},
    {"empty_boundary_output", {0, 1, 5, x5, y5, y5, 0, 2, 2}, output_sizes},
    {"empty_signal_output", {0, 1, 5, x5, y5, y5, 3, 0, 2}, output_sizes},
    {"empty_error_output", {0, 1, 5, x5, y5, y5, 3, 2, 0}, output_sizes},
    {"output_sizes_are_checked_before_missing_data",
     {0, 1, 5, x5, {}, {}, 1, 2, 2},
     output_sizes},
    {"outputs_without_data", {0, 1, 5, x5, {}, {}, 3, 2, 2}, outputs_without_data},
    {"boundary_output_alone", {0, 1, 5, x5, y5, y5, 3}, some_outputs},
    {"two_outputs", {0, 1, 5, x5, y5, y5, 3, 2}, some_outputs},
    {"error_output_alone", {0, 1, 5, x5, {}, {}, {}, {}, 2}, some_outputs},
    {"neither_outputs_nor_nout", {0, 1, 5, x5, {}, {}, {}, {}, {}, false}, nothing_out},
    {"single_boundary_between_the_limits", {0.5, 1, 1.5, {0, 1, 2}}, no_input_bins},
    {"limits_above_the_data", {5, 1, 6, {0, 1, 2}}, no_input_bins},
    {"limits_below_the_data", {-2, 1, -1, {0, 1, 2}}, no_input_bins},
    {"boundary_output_too_short", {0, 1, 5, x5, y5, y5, 3, 5, 5}, too_short},
    {"signal_output_too_short", {0, 1, 5, x5, y5, y5, 6, 4, 5}, too_short},
    {"error_output_too_short", {0, 1, 5, x5, y5, y5, 6, 5, 1}, too_short},
    {"limits_inside_one_input_bin", {0.2, 1, 0.8, {0, 1, 2}}, no_output_bins},
    {"width_beyond_the_range", {0, 10, 5, x5}, no_output_bins},
    {"ratio_beyond_the_range", {1, -9, 5, x5, y5, y5, 3, 2, 2}, no_output_bins},
};

TEST(Regroup1dHist, failures_print_their_line_in_a_message_buffer) {
  for (const auto& c : failure_cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.call);
    EXPECT_EQ(r.IERR, kernel_failure);
    ASSERT_THAT(r.lines, ElementsAre(in_buffer(c.message)));
    EXPECT_EQ(r.lines[0].size(), 132u);
    EXPECT_EQ(r.NOUT, c.call.nout ? 0 : 99) << "NOUT is cleared only when given";
    if (std::string_view(c.message) != too_short) {
      EXPECT_THAT(r.XOUT, ::testing::Each(unwritten));
      EXPECT_THAT(r.YOUT, ::testing::Each(unwritten));
      EXPECT_THAT(r.EOUT, ::testing::Each(unwritten));
    }
  }
}

TEST(Regroup1dHist, nan_limits_and_widths_stay_inside_the_arrays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Call& c :
       {Call{nan, 1, 5, x5, y5, y5, 6, 5, 5}, Call{0, 1, nan, x5, y5, y5, 6, 5, 5},
        Call{0, nan, 5, x5, y5, y5, 6, 5, 5},
        Call{0, 1, 5, {0, nan, 2, nan, 4, 5}, y5, y5, 6, 5, 5}}) {
    const Result r = run(c);
    EXPECT_THAT(r.IERR, ::testing::AnyOf(0, kernel_failure));
  }
}

// Random histograms: ascending boundaries with some equal neighbours, and a mix of
// linear and logarithmic rules and of limits inside, on and outside the data.
using tofspec::testing::Random;
using tofspec::testing::random_histogram;

TEST(Regroup1dHist, counting_gives_the_size_filling_writes_and_counts_are_kept) {
  Random rng(20240611);
  int filled = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t nin = 1 + rng.below(60);
    const bool with_zero_widths = trial % 5 == 0;
    Values x(nin + 1), y(nin), e(nin);
    x[0] = rng.uniform(0.01, 3);
    for (std::size_t i = 1; i <= nin; ++i) {
      const bool zero = with_zero_widths && rng.below(4) == 0;
      x[i] = x[i - 1] + (zero ? 0 : rng.uniform(0.01, 2));
    }
    for (std::size_t i = 0; i < nin; ++i) {
      y[i] = rng.uniform(-5, 20);
      e[i] = rng.uniform(0, 3);
    }
    const double span = x[nin] - x[0];
    const double DX = trial % 2 == 0 ? rng.uniform(0, span / 3) : -rng.uniform(0, 2);
    double XMIN = x[0] + rng.uniform(-0.2, 0.5) * span;
    double XMAX = x[nin] - rng.uniform(-0.2, 0.5) * span;
    if (trial % 7 == 0)
      XMIN = x[rng.below(nin + 1)], XMAX = x[rng.below(nin + 1)];
    if (DX < 0 && XMIN <= 0)
      XMIN = x[0];
    SCOPED_TRACE(::testing::Message() << "trial " << trial);

    const Call counting{XMIN, DX, XMAX, x};
    const Result n = run(counting);
    const std::size_t m = n.IERR == 0 ? static_cast<std::size_t>(n.NOUT) : 0;
    // Room for three more bins than counted: exactly m + 1 and m get written.
    Call c{XMIN, DX, XMAX, x, y, e, m + 4, m + 3, m + 3, true};
    const Result r = run(c);
    ASSERT_EQ(r.IERR, n.IERR);
    ASSERT_EQ(r.lines, n.lines);
    if (n.IERR != 0)
      continue;
    ++filled;
    ASSERT_GE(m, 1u);
    ASSERT_EQ(r.NOUT, n.NOUT);
    for (std::size_t i = 0; i < m + 4; ++i)
      ASSERT_EQ(r.XOUT[i] == unwritten, i > m) << "boundary " << i;
    for (std::size_t i = 0; i < m + 3; ++i)
      ASSERT_EQ(r.YOUT[i] == unwritten || r.EOUT[i] == unwritten, i >= m) << "bin " << i;

    // Exactly the counted size is enough, and one bin fewer is not.
    c.nxout = m + 1, c.nyout = m, c.neout = m;
    ASSERT_EQ(run(c).IERR, 0);
    c.nyout = m - 1;
    ASSERT_EQ(run(c).IERR, kernel_failure);

    // New boundaries are input boundaries inside the limits, each bin the first
    // to reach the rule; signal times width and squared error times width are kept.
    std::size_t k = 0;
    while (x[k] != r.XOUT[0])
      ++k;
    ASSERT_GE(r.XOUT[0], XMIN);
    ASSERT_LE(r.XOUT[m], XMAX);
    if (k > 0) {
      ASSERT_LT(x[k - 1], XMIN);
    }
    double input_counts = 0, output_counts = 0, input_e2 = 0, output_e2 = 0;
    for (std::size_t b = 0; b < m; ++b) {
      const double lower = r.XOUT[b];
      const double target = DX >= 0 ? lower + DX : (1 - DX) * lower;
      ASSERT_EQ(x[k], lower);
      ++k;
      while (x[k] < target) {
        ++k;
        ASSERT_LE(k, nin);
      }
      ASSERT_EQ(x[k], r.XOUT[b + 1]);
      if (b + 1 == m) {
        // No further bin could be closed at or below XMAX.
        const double next = DX >= 0 ? x[k] + DX : (1 - DX) * x[k];
        for (std::size_t j = k + 1; j <= nin && x[j] <= XMAX; ++j)
          ASSERT_LT(x[j], next);
      }
      const double W = r.XOUT[b + 1] - lower;
      if (W > 0) {
        output_counts += r.YOUT[b] * W;
        output_e2 += (r.EOUT[b] * W) * (r.EOUT[b] * W);
      }
    }
    for (std::size_t i = 0; i < nin; ++i) {
      if (x[i] >= r.XOUT[0] && x[i + 1] <= r.XOUT[m]) {
        const double w = x[i + 1] - x[i];
        input_counts += w * y[i];
        input_e2 += (w * e[i]) * (w * e[i]);
      }
    }
    const double scale = 1 + std::abs(input_counts);
    EXPECT_NEAR(output_counts, input_counts, 1e-11 * scale);
    EXPECT_NEAR(output_e2, input_e2, 1e-11 * (1 + input_e2));
  }
  EXPECT_GT(filled, 1500) << "most trials regroup something";
}

} // namespace

using tofspec::reference::bin_by_bin;
using tofspec::reference::Expected;

TEST(Regroup1dHist, long_runs_of_narrow_and_wide_new_bins_give_the_bin_by_bin_values) {
  // 1500 input bins each wide enough to stand alone, then 1500 that merge by
  // about four, then alone again: thousands of new bins of both kinds.
  Random rng(20240611);
  const std::size_t nin = 4500;
  Values x(nin + 1), y(nin), e(nin);
  for (std::size_t i = 1; i <= nin; ++i)
    x[i] = x[i - 1] + (i / 1500 == 1 ? rng.uniform(0.2, 0.3) : rng.uniform(1, 2));
  for (std::size_t i = 0; i < nin; ++i) {
    y[i] = rng.uniform(-5, 20);
    e[i] = rng.uniform(0, 3);
  }
  const Expected want = bin_by_bin(1, x, y, e);
  const std::size_t m = want.YOUT.size();
  ASSERT_GT(m, 3000u);
  for (const std::size_t room : {m, m + 2}) {
    SCOPED_TRACE(::testing::Message() << "room " << room);
    const Result r = run(Call{0, 1, x[nin], x, y, e, room + 1, room, room, true});
    ASSERT_EQ(r.IERR, 0);
    ASSERT_EQ(r.NOUT, static_cast<std::int32_t>(m));
    EXPECT_EQ(Values(r.XOUT.begin(), r.XOUT.begin() + m + 1), want.XOUT);
    EXPECT_EQ(Values(r.YOUT.begin(), r.YOUT.begin() + m), want.YOUT);
    EXPECT_EQ(Values(r.EOUT.begin(), r.EOUT.begin() + m), want.EOUT);
    EXPECT_EQ(Values(r.XOUT.begin() + m + 1, r.XOUT.end()), Values(room - m, unwritten));
    EXPECT_EQ(Values(r.YOUT.begin() + m, r.YOUT.end()), Values(room - m, unwritten));
  }
  // Running out of room part way through a run: the bins that fit are complete.
  for (const std::size_t room : {std::size_t{700}, std::size_t{1300}, m - 1}) {
    SCOPED_TRACE(::testing::Message() << "room " << room);
    const Result r = run(Call{0, 1, x[nin], x, y, e, room + 1, room, room, true});
    ASSERT_EQ(r.IERR, kernel_failure);
    EXPECT_EQ(Values(r.XOUT.begin(), r.XOUT.begin() + room),
              Values(want.XOUT.begin(), want.XOUT.begin() + room));
    EXPECT_EQ(r.XOUT[room], unwritten);
    EXPECT_EQ(r.YOUT, Values(want.YOUT.begin(), want.YOUT.begin() + room));
    EXPECT_EQ(r.EOUT, Values(want.EOUT.begin(), want.EOUT.begin() + room));
  }
}

TEST(Regroup1dHist, matches_the_bin_by_bin_walk) {
  // Long and short histograms with zero widths, reversed stretches, NaN and Inf
  // in the data and at the top boundary, under every kind of width rule.
  Random rng(20240611);
  const double inf = std::numeric_limits<double>::infinity();
  // Bit for bit, every NaN counting as one value.
  const auto bits = [](const Values& v, std::size_t n) {
    return tofspec::testing::bits(std::span(v.data(), n),
                                  tofspec::testing::NanBits::as_one);
  };
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t nin = 1 + rng.below(trial % 4 == 0 ? 3000 : 40);
    Values x, y, e;
    random_histogram(rng, nin, x, y, e);
    if (trial % 9 == 0 && nin > 4) {
      const std::size_t a = rng.below(nin - 3);
      std::swap(x[a + 1], x[a + 3]);
    }
    if (trial % 13 == 0)
      x[nin] = inf;
    const double rules[] = {0,
                            rng.uniform(0, 0.5),
                            rng.uniform(1, 4),
                            rng.uniform(10, 60),
                            -rng.uniform(0, 0.2),
                            -rng.uniform(0.5, 3)};
    const double DX = rules[trial % 6];
    const double XMIN = x[0] + (trial % 3 == 0 ? 0 : rng.uniform(-0.5, 2));
    const double XMAX = trial % 13 == 0 ? inf : x[nin] - rng.uniform(-0.5, 2);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " DX " << DX);

    const Result count = run(Call{XMIN, DX, XMAX, x});
    if (count.IERR != 0)
      continue;
    const auto m = static_cast<std::size_t>(count.NOUT);
    const Result r = run(Call{XMIN, DX, XMAX, x, y, e, m + 1, m, m, true});
    ASSERT_EQ(r.IERR, 0);
    ASSERT_EQ(r.NOUT, count.NOUT);

    const auto imin = static_cast<std::size_t>(tofspec::LOWER_INDEX_DP(x, XMIN));
    const auto imax = static_cast<std::size_t>(tofspec::UPPER_INDEX_DP(x, XMAX));
    const Expected want = bin_by_bin(DX, Values(x.begin() + imin - 1, x.begin() + imax),
                                     Values(y.begin() + imin - 1, y.begin() + imax - 1),
                                     Values(e.begin() + imin - 1, e.begin() + imax - 1));
    ASSERT_EQ(want.YOUT.size(), m);
    EXPECT_EQ(bits(r.XOUT, m + 1), bits(want.XOUT, m + 1));
    EXPECT_EQ(bits(r.YOUT, m), bits(want.YOUT, m));
    EXPECT_EQ(bits(r.EOUT, m), bits(want.EOUT, m));
    ++compared;
  }
  EXPECT_GT(compared, 200);
}
