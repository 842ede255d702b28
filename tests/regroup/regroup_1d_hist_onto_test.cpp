#include "base/kernel_status.h"
#include "bits.h"
#include "random_histogram.h"
#include "regroup/regroup_1d_hist.h"
#include "regroup/regroup_1d_hist_onto.h"
#include "regroup/regroup_texts.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using tofspec::kernel_failure;
using Values = std::vector<double>;
using tofspec::testing::Random;
using tofspec::testing::random_histogram;

std::string in_buffer(const std::string& message) {
  return message + std::string(132 - message.size(), ' ');
}

// Every NaN as one value: which NaN operand an addition passes on is the
// compiler's choice in each copy of the walk.
std::vector<std::uint64_t> bits(const Values& v) {
  return tofspec::testing::bits(v, tofspec::testing::NanBits::as_one);
}

TEST(Regroup1dHistOnto, gives_the_bits_of_the_regrouping_that_found_the_boundaries) {
  // Long and short ascending histograms with zero widths, NaN and infinities in
  // the data and at the top boundary, under every kind of width rule: blocks of
  // narrow and of wide new bins both.
  Random rng(20270104);
  const double inf = std::numeric_limits<double>::infinity();
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t nin = 1 + rng.below(trial % 4 == 0 ? 4000 : 40);
    Values x, y, e;
    random_histogram(rng, nin, x, y, e);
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

    std::int32_t IERR = 0, m = 0;
    tofspec::regroup_1d_hist(IERR, XMIN, DX, XMAX, x, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, &m);
    if (IERR != 0)
      continue;
    const auto bins = static_cast<std::size_t>(m);
    Values xout(bins + 1), yout(bins), eout(bins);
    tofspec::regroup_1d_hist(IERR, XMIN, DX, XMAX, x, std::span<const double>(y),
                             std::span<const double>(e), std::span<double>(xout),
                             std::span<double>(yout), std::span<double>(eout), nullptr);
    ASSERT_EQ(IERR, 0);

    Values y_onto(bins, -7), e_onto(bins, -7);
    tofspec::testing::clear_remarks();
    tofspec::regroup_1d_hist_onto(IERR, x, y, e, xout, y_onto, e_onto);
    ASSERT_EQ(IERR, 0);
    EXPECT_TRUE(tofspec::testing::remarks().empty());
    EXPECT_EQ(bits(y_onto), bits(yout));
    EXPECT_EQ(bits(e_onto), bits(eout));
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

struct FailureCase {
  const char* name;
  Values XIN, YIN, EIN, XOUT;
  std::size_t bins;
  const char* message;
};

namespace onto = tofspec::texts::regroup_1d_hist_onto;

const Values x5 = {0, 1, 2, 3, 4, 5}, y5 = {1, 2, 3, 4, 5};

const FailureCase failure_cases[] = {
    {"one_boundary", {0}, {}, {}, {0, 1}, 1, onto::input_sizes},
    {"signal_not_one_shorter",
     x5,
     {1, 2, 3, 4},
     {1, 2, 3, 4},
     {0, 2},
     1,
     onto::input_sizes},
    {"errors_not_one_shorter", x5, y5, {1, 2, 3, 4}, {0, 2}, 1, onto::input_sizes},
    {"one_new_boundary", x5, y5, y5, {2}, 0, onto::output_sizes},
    {"outputs_not_one_shorter", x5, y5, y5, {0, 2, 4}, 1, onto::output_sizes},
    {"first_boundary_between_inputs",
     x5,
     y5,
     y5,
     {0.5, 2},
     1,
     onto::not_input_boundaries},
    {"first_boundary_above_all", x5, y5, y5, {6, 7}, 1, onto::not_input_boundaries},
    {"later_boundary_between_inputs",
     x5,
     y5,
     y5,
     {0, 2, 3.5},
     2,
     onto::not_input_boundaries},
    {"boundaries_beyond_the_inputs",
     x5,
     y5,
     y5,
     {0, 2, 4, 6},
     3,
     onto::not_input_boundaries},
    {"boundaries_descending", x5, y5, y5, {3, 1}, 1, onto::not_input_boundaries},
};

TEST(Regroup1dHistOnto, failures_print_their_line_in_a_message_buffer) {
  for (const auto& c : failure_cases) {
    SCOPED_TRACE(c.name);
    tofspec::testing::clear_remarks();
    Values yout(c.bins), eout(c.bins);
    std::int32_t IERR = 0;
    tofspec::regroup_1d_hist_onto(IERR, c.XIN, c.YIN, c.EIN, c.XOUT, yout, eout);
    EXPECT_EQ(IERR, kernel_failure);
    EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(in_buffer(c.message)));
  }
}

} // namespace
