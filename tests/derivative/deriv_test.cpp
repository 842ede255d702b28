#include "base/kernel_status.h"
#include "derivative/deriv_1_1d.h"
#include "derivative/deriv_2_1d.h"
#include "derivative/derivative_texts.h"
#include "derivative/gradone.h"
#include "derivative/gradtwo.h"
#include "remark_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using tofspec::kernel_failure;
using Kernel = decltype(&tofspec::deriv_1_1d);

const double h = std::sqrt(2.0) / 2;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct DerivCase {
  const char* name;
  Kernel kernel;
  std::vector<double> x, y, e, yd, ed;
};

const DerivCase cases[] = {
    {"parabola_on_points_first",
     tofspec::deriv_1_1d,
     {1, 2, 3, 4},
     {1, 4, 9, 16},
     {1, 1, 1, 1},
     {0, 4, 6, 0},
     {0, h, h, 0}},
    {"parabola_on_points_second",
     tofspec::deriv_2_1d,
     {1, 2, 3, 4},
     {1, 4, 9, 16},
     {1, 1, 1, 1},
     {0, 2, 2, 0},
     {0, std::sqrt(6.0), std::sqrt(6.0), 0}},
    {"unequal_spacing_gives_exact_slope_of_square",
     tofspec::deriv_1_1d,
     {0, 1, 3},
     {0, 1, 9},
     {0, 0, 0},
     {0, 2, 0},
     {0, 0, 0}},
    {"unequal_spacing_error_weights_by_ratio",
     tofspec::deriv_1_1d,
     {0, 1, 3},
     {0, 1, 9},
     {1, 1, 1},
     {0, 2, 0},
     {0, std::sqrt(6.5) / 3, 0}},
    {"unequal_spacing_gives_exact_curvature_of_square",
     tofspec::deriv_2_1d,
     {0, 1, 3},
     {0, 1, 9},
     {1, 1, 1},
     {0, 2, 0},
     {0, std::sqrt(3.5) * 2 / 3, 0}},
    {"second_error_of_left_point_alone",
     tofspec::deriv_2_1d,
     {0, 1, 3},
     {0, 1, 9},
     {1, 0, 0},
     {0, 2, 0},
     {0, 2.0 / 3, 0}},
    {"second_error_of_middle_point_alone",
     tofspec::deriv_2_1d,
     {0, 1, 3},
     {0, 1, 9},
     {0, 1, 0},
     {0, 2, 0},
     {0, 1, 0}},
    {"second_error_of_right_point_alone",
     tofspec::deriv_2_1d,
     {0, 1, 3},
     {0, 1, 9},
     {0, 0, 1},
     {0, 2, 0},
     {0, 1.0 / 3, 0}},
    {"decreasing_abscissae_give_a_positive_first_error",
     tofspec::deriv_1_1d,
     {3, 2, 1},
     {9, 4, 1},
     {1, 1, 1},
     {0, 4, 0},
     {0, h, 0}},
    {"decreasing_abscissae_give_a_positive_second_error",
     tofspec::deriv_2_1d,
     {3, 2, 1},
     {9, 4, 1},
     {1, 1, 1},
     {0, 2, 0},
     {0, std::sqrt(6.0), 0}},
    {"one_point_is_zero", tofspec::deriv_1_1d, {2}, {7}, {1}, {0}, {0}},
    {"two_points_are_zero", tofspec::deriv_2_1d, {2, 3}, {7, 9}, {1, 1}, {0, 0}, {0, 0}},
};

// No x of the table holds a NaN: testing x for one changes nothing.
TEST(Derivative, matches_table) {
  for (const bool test_x : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + std::string(test_x ? " (x tested)" : ""));
      std::vector<double> yd(c.x.size(), -1), ed(c.x.size(), -1);
      std::int32_t IERR = 17;
      c.kernel(IERR, c.x, c.y, c.e, yd, ed, test_x);
      EXPECT_EQ(IERR, 17) << "success leaves the status as passed in";
      EXPECT_THAT(yd, Pointwise(DoubleNear(1e-12), c.yd));
      EXPECT_THAT(ed, Pointwise(DoubleNear(1e-12), c.ed));
    }
  }
}

TEST(Derivative, zero_spacing_gives_ieee_values_without_failing) {
  const std::vector<double> x = {0, 1, 1, 2}, y = {0, 1, 2, 3}, e = {1, 1, 1, 1};
  std::vector<double> yd(4), ed(4);
  std::int32_t IERR = 0;
  tofspec::deriv_1_1d(IERR, x, y, e, yd, ed);
  EXPECT_EQ(IERR, 0);
  EXPECT_FALSE(std::isfinite(yd[1]));
  EXPECT_FALSE(std::isfinite(yd[2]));
}

struct SizeCase {
  const char* name;
  std::size_t ny, ne, nyd, ned;
  const char* line;
};

const SizeCase size_cases[] = {
    {"signal", 2, 3, 3, 3, tofspec::texts::deriv_1_1d::x_and_signal},
    {"error", 3, 2, 3, 3, tofspec::texts::deriv_1_1d::x_and_error},
    {"output_signal", 3, 3, 4, 3, tofspec::texts::deriv_1_1d::x_and_output_signal},
    {"output_error", 3, 3, 3, 2, tofspec::texts::deriv_1_1d::x_and_output_error},
};

// With x tested, a NaN in it comes before the sizes, which are then not printed.
TEST(Derivative, size_failures_print_their_line_and_write_nothing) {
  for (Kernel kernel : {tofspec::deriv_1_1d, tofspec::deriv_2_1d}) {
    for (const auto& c : size_cases) {
      for (const double second : {1.0, nan}) {
        for (const bool test_x : {false, true}) {
          SCOPED_TRACE(c.name + std::string(test_x ? " (x tested)" : ""));
          tofspec::testing::clear_remarks();
          const std::vector<double> x = {0, second, 2}, y(c.ny, 1), e(c.ne, 1);
          std::vector<double> yd(c.nyd, -1), ed(c.ned, -1);
          std::int32_t IERR = 0;
          kernel(IERR, x, y, e, yd, ed, test_x);
          const bool refused = test_x && std::isnan(second);
          EXPECT_EQ(IERR, refused ? tofspec::abscissae_nan : kernel_failure);
          if (refused)
            EXPECT_THAT(tofspec::testing::remarks(), ::testing::IsEmpty());
          else
            EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(c.line));
          EXPECT_THAT(yd, ::testing::Each(-1.0));
          EXPECT_THAT(ed, ::testing::Each(-1.0));
        }
      }
    }
  }
}

// A NaN anywhere in x, tested: at either end, next to one, in a run of eight
// points and in the points after the last run, alone and with others. n
// points of point data, or n bins of histogram data with n + 1 boundaries.
TEST(Derivative, a_nan_in_tested_x_is_found_wherever_it_is) {
  struct NanCase {
    std::size_t n;
    std::vector<std::size_t> at; // positions from 1
  };
  const NanCase nan_cases[] = {
      {1, {1}},   {2, {1}},   {2, {2}},      {3, {1}},   {3, {2}},   {3, {3}},
      {20, {1}},  {20, {2}},  {20, {3}},     {20, {9}},  {20, {10}}, {20, {17}},
      {20, {19}}, {20, {20}}, {20, {5, 18}}, {40, {33}}, {40, {40}},
  };
  for (const auto& c : nan_cases) {
    for (const bool histogram : {false, true}) {
      const std::size_t nx = histogram ? c.n + 1 : c.n;
      if (c.at.back() > nx)
        continue;
      std::vector<double> x(nx), y(c.n, 1), e(c.n, 1);
      for (std::size_t i = 0; i < nx; ++i)
        x[i] = static_cast<double>(i * i) * 0.25 + static_cast<double>(i);
      for (const std::size_t at : c.at)
        x[at - 1] = nan;
      for (auto differentiate : {tofspec::gradone, tofspec::gradtwo}) {
        SCOPED_TRACE("n = " + std::to_string(c.n) + ", NaN at " +
                     std::to_string(c.at.front()) + (histogram ? ", histogram" : ""));
        tofspec::testing::clear_remarks();
        std::vector<double> yd(c.n), ed(c.n);
        std::int32_t IERR = 0;
        differentiate(IERR, static_cast<std::int32_t>(nx), static_cast<std::int32_t>(c.n),
                      x.data(), y.data(), e.data(), yd.data(), ed.data(), true);
        EXPECT_EQ(IERR, tofspec::abscissae_nan);
        EXPECT_THAT(tofspec::testing::remarks(), ::testing::IsEmpty());
        IERR = 0;
        differentiate(IERR, static_cast<std::int32_t>(nx), static_cast<std::int32_t>(c.n),
                      x.data(), y.data(), e.data(), yd.data(), ed.data(), false);
        EXPECT_EQ(IERR, 0) << "untested, x is not looked at";
      }
    }
  }
}

// Tested x without NaN, infinities included, gives the bits untested x gives.
TEST(Derivative, testing_x_keeps_the_bits) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> value(-5.0, 5.0);
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t n = 1 + rng() % 40;
    std::vector<double> x(n), y(n), e(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = rng() % 16 == 0 ? (rng() % 2 == 0 ? inf : -inf) : value(rng);
      y[i] = value(rng);
      e[i] = value(rng);
    }
    for (Kernel kernel : {tofspec::deriv_1_1d, tofspec::deriv_2_1d}) {
      std::vector<double> yd(n), ed(n), yd_tested(n), ed_tested(n);
      std::int32_t IERR = 0, IERR_tested = 0;
      kernel(IERR, x, y, e, yd, ed, false);
      kernel(IERR_tested, x, y, e, yd_tested, ed_tested, true);
      EXPECT_EQ(IERR_tested, IERR);
      EXPECT_EQ(std::memcmp(yd.data(), yd_tested.data(), n * sizeof(double)), 0);
      EXPECT_EQ(std::memcmp(ed.data(), ed_tested.data(), n * sizeof(double)), 0);
    }
  }
}

TEST(SpectrumDerivative, histogram_data_use_bin_centres) {
  // Boundaries 0, 2, 4, 6: centres 1, 3, 5.
  const std::vector<double> x = {0, 2, 4, 6}, y = {1, 5, 2}, e = {1, 1, 1};
  std::vector<double> yd(3), ed(3);
  std::int32_t IERR = 0;
  tofspec::gradone(IERR, 4, 3, x.data(), y.data(), e.data(), yd.data(), ed.data());
  EXPECT_EQ(IERR, 0);
  EXPECT_DOUBLE_EQ(yd[1], (y[2] - y[0]) / 4);
  tofspec::gradtwo(IERR, 4, 3, x.data(), y.data(), e.data(), yd.data(), ed.data());
  EXPECT_EQ(IERR, 0);
  EXPECT_DOUBLE_EQ(yd[1], (y[2] - 2 * y[1] + y[0]) / 4);
}

TEST(SpectrumDerivative, point_data_when_lengths_agree) {
  const std::vector<double> x = {1, 2, 3, 4}, y = {1, 4, 9, 16}, e = {1, 1, 1, 1};
  std::vector<double> yd(4), ed(4);
  std::int32_t IERR = 0;
  tofspec::gradone(IERR, 4, 4, x.data(), y.data(), e.data(), yd.data(), ed.data());
  EXPECT_THAT(yd, Pointwise(DoubleNear(1e-12), std::vector<double>{0, 4, 6, 0}));
}

TEST(SpectrumDerivative, empty_signal_reads_and_writes_nothing) {
  std::int32_t IERR = 0;
  tofspec::gradone(IERR, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  tofspec::gradtwo(IERR, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(IERR, 0);
}

} // namespace
