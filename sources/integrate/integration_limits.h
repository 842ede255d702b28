#pragma once
// The limit handling both integration kernels share: the order test, the index
// searches, the warnings for a limit pulled in to an end of the data, and the
// failures for a limit beyond the far end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tofspec {

// The routine's own lines, each ending with its name in parentheses.
struct LimitLines {
  const char* limits_reversed;
  const char* lower_above_data;
  const char* lower_below_data;
  const char* upper_below_data;
  const char* upper_above_data;
};

// ml: first position (from 1) at or above the lower limit; mu: last at or below
// the upper one; xa, xb: the limits pulled in to the ends of x.
struct IntegrationRange {
  std::int64_t ml, mu;
  double xa, xb;
};

// What the search found, and the lines it has for the caller to print once it
// knows that its result stands (a kernel that tests the order of x prints
// nothing for an x that does not ascend).
struct LimitSearch {
  std::optional<IntegrationRange> range; // none: a failure
  std::int32_t status = 0;               // 0, integration_warning or kernel_failure
  std::array<const char*, 2> lines{};
  std::size_t line_count = 0;

  // Prints the lines in the order the search met them and gives the status.
  std::int32_t report() const;
};

// x is not empty. A limit pulled in to an end of the data is a warning
// (integration_warning); a limit beyond the far end, or limits the wrong way
// round, a failure (kernel_failure, no range). Prints nothing.
LimitSearch integration_range(std::span<const double> x, std::optional<double> xlo,
                              std::optional<double> xhi, const LimitLines& lines);

// Whether x ascends (first_not_ascending) up to position r.ml and from position
// r.mu on, the parts that the sums between the limits do not test: with the
// neighbours (k, k + 1) for r.ml <= k < r.mu, which they do, that is all of x.
// r is a range that the search gave for x, so its positions lie in 1 to x.size().
bool ascends_outside(std::span<const double> x, const IntegrationRange& r);

// Whether x ascends from position ml to position mu (1 <= ml <= mu <= x.size()).
bool ascends_between(std::span<const double> x, std::int64_t ml, std::int64_t mu);

// The same verdict from what a kernel's sums over the steps x(k + 1) - x(k),
// ml <= k < mu, gathered on the way: signs, their sign bits ORed together, and
// sums, NaN when a step was. Only a step with its sign bit set (a fall, or -0
// from +0 to -0, which ascends) or a NaN step (NaN in x, or the same infinity
// twice, which ascends; also any NaN or infinity of weight 0 in the data) leaves
// the verdict open, and only then is x scanned between the limits.
bool ascends_between(std::span<const double> x, std::int64_t ml, std::int64_t mu,
                     std::uint64_t signs, double sums);

} // namespace tofspec
