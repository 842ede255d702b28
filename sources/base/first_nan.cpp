#include "base/first_nan.h"

#include "base/vector_width.h"

#include <algorithm>
#include <cstdint>

namespace tofspec {

namespace {

// Scanned a block at a time, as first_not_ascending is, so that it vectorises.
[[gnu::always_inline]] inline std::size_t first_nan_body(std::span<const double> x) {
  constexpr std::size_t block = 512;
  for (std::size_t start = 0; start < x.size(); start += block) {
    const std::size_t end = std::min(x.size(), start + block);
    std::uint64_t nan = 0;
    for (std::size_t i = start; i < end; ++i)
      nan |= static_cast<std::uint64_t>(x[i] != x[i]);
    if (nan == 0)
      continue;
    for (std::size_t i = start; i < end; ++i)
      if (x[i] != x[i])
        return i;
  }
  return x.size();
}

} // namespace

std::size_t first_nan(std::span<const double> x) {
  return dispatch([&] { return first_nan_body(x); });
}

} // namespace tofspec
