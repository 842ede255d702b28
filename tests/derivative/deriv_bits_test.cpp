#include "bits.h"
#include "derivative/deriv_1_1d.h"
#include "derivative/deriv_2_1d.h"
#include "references/deriv_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using tofspec::testing::bits;
using tofspec::testing::NanBits;

using tofspec::reference::first_by_two_passes;
using tofspec::reference::second_by_two_passes;

TEST(Derivative, kernels_match_the_two_pass_formulas_bit_for_bit) {
  using Kernel = decltype(&tofspec::deriv_1_1d);
  using Reference = decltype(&first_by_two_passes);
  const std::pair<Kernel, Reference> pairs[] = {
      {tofspec::deriv_1_1d, first_by_two_passes},
      {tofspec::deriv_2_1d, second_by_two_passes}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double awkward[] = {nan, inf, -inf, 0.0, -0.0, 1e-310, 1e300};
  std::mt19937 rng(5150);
  std::uniform_real_distribution<double> step(-0.5, 2.0), value(-10.0, 10.0);
  // Sizes on both sides of the vector widths and of the kernels' blocks.
  for (std::size_t n : {3, 4, 5, 9, 16, 17, 31, 100, 255, 256, 257, 511, 512, 513, 514,
                        1023, 1025, 1500, 4099}) {
    for (int trial = 0; trial < 4; ++trial) {
      std::vector<double> x(n), y(n), e(n);
      for (std::size_t i = 0; i < n; ++i) {
        x[i] = (i == 0 ? 0.0 : x[i - 1]) + step(rng);
        y[i] = value(rng);
        e[i] = std::abs(value(rng));
      }
      if (trial > 0) {
        // Repeated abscissae (zero spacings) and awkward values anywhere.
        for (std::size_t k = 0; k < 1 + n / 20; ++k) {
          x[rng() % n] = x[rng() % n];
          y[rng() % n] = awkward[rng() % 7];
          e[rng() % n] = awkward[rng() % 7];
          if (trial == 3)
            x[rng() % n] = awkward[rng() % 7];
        }
      }
      for (const auto& [kernel, reference] : pairs) {
        SCOPED_TRACE(testing::Message() << "n = " << n << ", trial " << trial);
        std::vector<double> yd(n, -1), ed(n, -1), want_yd(n), want_ed(n);
        std::int32_t IERR = 0;
        kernel(IERR, x, y, e, yd, ed, false);
        reference(x, y, e, want_yd, want_ed);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(bits(yd, NanBits::as_one), bits(want_yd, NanBits::as_one));
        EXPECT_EQ(bits(ed, NanBits::as_one), bits(want_ed, NanBits::as_one));
        // Spacings of both signs: an error is never below 0.
        EXPECT_TRUE(std::none_of(ed.begin(), ed.end(), [](double v) { return v < 0; }));
      }
    }
  }
}

} // namespace
