#include "base/first_nan.h"
#include "base/first_not_ascending.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct ScanCase {
  std::string name;
  std::vector<double> x;
  std::size_t not_ascending, nan;
};

// A long ascending run with one fault at position at.
std::vector<double> run_with(std::size_t n, std::size_t at, double fault) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i)
    x[i] = double(i);
  x[at] = fault;
  return x;
}

TEST(OrderScans, find_the_first_fault) {
  const ScanCase cases[] = {
      {"empty", {}, 0, 0},
      {"one_number", {3}, 1, 1},
      {"one_nan", {nan}, 0, 0},
      {"equal_neighbours_and_infinities_pass", {-inf, -inf, 0, 0, inf, inf}, 6, 6},
      {"a_fall", {0, 1, 0.5, 2}, 2, 4},
      {"a_nan_inside", {0, 1, nan, 3}, 2, 2},
      {"a_nan_first", {nan, 1, 2}, 0, 0},
      {"a_nan_last", {0, 1, nan}, 2, 2},
      {"descending", {3, 2, 1}, 1, 3},
      {"fall_in_the_second_block", run_with(2000, 700, -1), 700, 2000},
      {"fall_at_a_block_edge", run_with(2000, 513, 0), 513, 2000},
      {"nan_in_the_last_block", run_with(2000, 1999, nan), 1999, 1999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tofspec::first_not_ascending(c.x), c.not_ascending);
    EXPECT_EQ(tofspec::first_nan(c.x), c.nan);
  }
}

} // namespace
