#pragma once
// The bits of each double, for tests that require exactly the results of a
// plainly written version. With NanBits::as_one every NaN becomes 1: which of
// two NaN operands an operation passes on (their signs may differ) is the
// compiler's choice of operand order, not the formula's.

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace tofspec::testing {

enum class NanBits { kept, as_one };

inline std::vector<std::uint64_t> bits(std::span<const double> values,
                                       NanBits nan = NanBits::kept) {
  std::vector<std::uint64_t> b(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    b[i] = nan == NanBits::as_one && std::isnan(values[i])
               ? 1
               : std::bit_cast<std::uint64_t>(values[i]);
  return b;
}

} // namespace tofspec::testing
