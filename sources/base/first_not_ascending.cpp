#include "base/first_not_ascending.h"

#include "base/vector_width.h"

#include <algorithm>
#include <cstdint>

namespace tofspec {

namespace {

// Blocks are scanned whole, without an early exit and with a whole-number flag
// (a bool flag keeps the loop scalar), so that the comparisons of a block
// vectorise; only a block that fails is searched again element by element.
[[gnu::always_inline]] inline std::size_t
first_not_ascending_body(std::span<const double> x) {
  if (x.empty() || x[0] != x[0])
    return 0;
  constexpr std::size_t block = 512;
  for (std::size_t start = 1; start < x.size(); start += block) {
    const std::size_t end = std::min(x.size(), start + block);
    std::uint64_t bad = 0;
    for (std::size_t i = start; i < end; ++i)
      bad |= static_cast<std::uint64_t>(!(x[i] >= x[i - 1]));
    if (bad == 0)
      continue;
    for (std::size_t i = start; i < end; ++i)
      if (!(x[i] >= x[i - 1]))
        return i;
  }
  return x.size();
}

} // namespace

std::size_t first_not_ascending(std::span<const double> x) {
  return dispatch([&] { return first_not_ascending_body(x); });
}

} // namespace tofspec
