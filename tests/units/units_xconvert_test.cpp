#include "base/kernel_status.h"
#include "references/units_xconvert_reference.h"
#include "units/units_check_parameters.h"
#include "units/units_xconvert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using tofspec::kernel_failure;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct ParameterCase {
  const char* name;
  std::int32_t emode;
  double delta, x1, x2, twotheta, efix;
  bool invalid;
};

const ParameterCase parameter_cases[] = {
    {"elastic_paths_may_differ_in_sign", 0, 0, -5, 10, 0, 0, false},
    {"elastic_total_path_below_tolerance", 0, 0, 0, 0.5e-10, 0, 0, true},
    {"elastic_total_path_at_tolerance", 0, 0, 0, 1e-10, 0, 0, false},
    {"elastic_ignores_efix_delta_and_angle", 0, -1e9, 1, 1, -7, -3, false},
    {"direct_efix_at_tolerance", 1, 0, 10, 4, 0, 1e-10, false},
    {"direct_zero_efix", 1, 0, 10, 4, 0.5, 0, true},
    {"indirect_zero_primary_path", 2, 0, 0, 4, 0.5, 20, true},
    {"direct_zero_secondary_path", 1, 0, 10, 0, 0.5, 20, true},
    {"indirect_good_parameters", 2, 3, 10, 4, 0.5, 20, false},
    {"mode_3_even_with_good_parameters", 3, 0, 10, 4, 0.5, 20, true},
    {"negative_mode", -1, 0, 10, 4, 0.5, 20, true},
    {"nan_parameters_are_caught", 1, nan, nan, nan, nan, nan, true},
    {"elastic_infinite_primary_path", 0, 0, inf, 4, 0.5, 0, true},
    {"elastic_nan_secondary_path", 0, 0, 10, nan, 0.5, 0, true},
    {"elastic_nan_delta", 0, nan, 10, 4, 0.5, 0, true},
    {"elastic_infinite_angle", 0, 0, 10, 4, -inf, 0, true},
    {"elastic_nan_efix", 0, 0, 10, 4, 0.5, nan, true},
    {"direct_infinite_efix", 1, 0, 10, 4, 0.5, inf, true},
    {"indirect_negative_primary_path", 2, 0, -10, 4, 0.5, 20, true},
    {"direct_largest_finite_parameters", 1, 1e308, 1e308, 1e308, 1e308, 1e308, false},
};

TEST(UnitsCheckParameters, matches_table) {
  for (const auto& c : parameter_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        tofspec::units_check_parameters(c.emode, c.delta, c.x1, c.x2, c.twotheta, c.efix),
        c.invalid);
  }
}

using tofspec::reference::power_law;

TEST(UnitsXconvert, six_powers_match_the_power_law_for_every_sign_and_offset) {
  const std::vector<double> x = {-7.5, -2, -0.25, 0.3, 1, 4, 11.5};
  for (double expo : {2.0, -2.0, 1.0, -1.0, 0.5, -0.5})
    for (int sign_in : {1, -1})
      for (int sign_out : {1, -1})
        for (double offset_in : {0.0, 0.125})
          for (double offset_out : {0.0, -3.5}) {
            SCOPED_TRACE(::testing::Message() << expo << " " << sign_in << " " << sign_out
                                              << " " << offset_in << " " << offset_out);
            std::vector<double> xout(x.size(), nan);
            ASSERT_EQ(tofspec::units_xconvert(x, 1, 7, 2.5, expo, sign_in, offset_in,
                                              sign_out, offset_out, xout),
                      0);
            for (std::size_t i = 0; i < x.size(); ++i) {
              const double want =
                  power_law(x[i], 2.5, expo, sign_in, offset_in, sign_out, offset_out);
              EXPECT_NEAR(xout[i], want, 1e-14 * std::max(1.0, std::abs(want)));
            }
          }
}

TEST(UnitsXconvert, exponent_is_taken_from_twice_its_nearest_whole_number) {
  const std::vector<double> x = {4, 9};
  std::vector<double> xout(2);
  EXPECT_EQ(tofspec::units_xconvert(x, 1, 2, 1, 0.6, 1, 0, 1, 0, xout), 0);
  EXPECT_THAT(xout, ElementsAre(2, 3));
  EXPECT_EQ(tofspec::units_xconvert(x, 1, 2, 1, 0.75, 1, 0, 1, 0, xout), 0);
  EXPECT_THAT(xout, ElementsAre(4, 9));
  EXPECT_EQ(tofspec::units_xconvert(x, 1, 2, 1, -0.25, 1, 0, 1, 0, xout), 0);
  EXPECT_THAT(xout, ElementsAre(0.5, 1.0 / 3));
}

TEST(UnitsXconvert, other_exponents_fail_with_every_value_zero) {
  const std::vector<double> x = {4, 9, 16};
  for (double expo :
       {0.0, 1.25, 3.0, -1.5, nan, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(expo);
    std::vector<double> xout(3, nan);
    EXPECT_EQ(tofspec::units_xconvert(x, 1, 3, 1, expo, 1, 0, 1, 0, xout),
              kernel_failure);
    EXPECT_THAT(xout, Each(0.0));
  }
}

TEST(UnitsXconvert, reads_only_the_positions_from_imin) {
  const std::vector<double> x = {nan, nan, 2, 4, nan};
  std::vector<double> xout(2);
  EXPECT_EQ(tofspec::units_xconvert(x, 3, 99, 1, 1, 1, 0, 1, 0, xout), 0);
  EXPECT_THAT(xout, ElementsAre(2, 4));
}

TEST(UnitsXconvert, positions_outside_x_fail_with_every_value_zero) {
  const std::vector<double> x = {1, 2, 3};
  for (std::int32_t imin : {0, -4, 3}) {
    SCOPED_TRACE(imin);
    std::vector<double> xout(2, nan);
    EXPECT_EQ(tofspec::units_xconvert(x, imin, 3, 1, 1, 1, 0, 1, 0, xout),
              kernel_failure);
    EXPECT_THAT(xout, Each(0.0));
  }
  std::vector<double> none;
  EXPECT_EQ(tofspec::units_xconvert(x, 4, 3, 1, 1, 1, 0, 1, 0, none), 0);
}

TEST(UnitsXconvert, product_of_negative_signs_is_positive) {
  const std::vector<double> x = {1, 2};
  std::vector<double> xout(2);
  EXPECT_EQ(tofspec::units_xconvert(x, 1, 2, 3, 1, -1, 0, -1, 0, xout), 0);
  EXPECT_THAT(xout, ElementsAre(3, 6));
}

TEST(UnitsXconvert, zero_under_a_negative_power_is_infinite) {
  const std::vector<double> x = {5, 6};
  std::vector<double> xout(2);
  EXPECT_EQ(tofspec::units_xconvert(x, 1, 2, 1, -2, 1, 5, 1, 0, xout), 0);
  EXPECT_TRUE(std::isinf(xout[0]));
  EXPECT_EQ(xout[1], 1);
}

} // namespace
