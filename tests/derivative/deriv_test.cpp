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
#include <limits>
#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;
using tofspec::kernel_failure;
using Kernel = decltype(&tofspec::deriv_1_1d);

const double h = std::sqrt(2.0) / 2;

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

TEST(Derivative, matches_table) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> yd(c.x.size(), -1), ed(c.x.size(), -1);
    std::int32_t IERR = 17;
    c.kernel(IERR, c.x, c.y, c.e, yd, ed);
    EXPECT_EQ(IERR, 17) << "success leaves the status as passed in";
    EXPECT_THAT(yd, Pointwise(DoubleNear(1e-12), c.yd));
    EXPECT_THAT(ed, Pointwise(DoubleNear(1e-12), c.ed));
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

TEST(Derivative, size_failures_print_their_line_and_write_nothing) {
  for (Kernel kernel : {tofspec::deriv_1_1d, tofspec::deriv_2_1d}) {
    for (const auto& c : size_cases) {
      SCOPED_TRACE(c.name);
      tofspec::testing::clear_remarks();
      const std::vector<double> x = {0, 1, 2}, y(c.ny, 1), e(c.ne, 1);
      std::vector<double> yd(c.nyd, -1), ed(c.ned, -1);
      std::int32_t IERR = 0;
      kernel(IERR, x, y, e, yd, ed);
      EXPECT_EQ(IERR, kernel_failure);
      EXPECT_THAT(tofspec::testing::remarks(), ElementsAre(c.line));
      EXPECT_THAT(yd, ::testing::Each(-1.0));
      EXPECT_THAT(ed, ::testing::Each(-1.0));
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
