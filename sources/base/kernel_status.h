#pragma once

#include <cstdint>

namespace tofspec {

// The status every kernel writes when it fails.
inline constexpr std::int32_t kernel_failure = -100;

// The status the integration kernels write for a limit pulled in to the end of
// the data; their result still stands.
inline constexpr std::int32_t integration_warning = -1;

// The status a kernel asked to test the order of its abscissae writes when they
// do not ascend: it has printed nothing, and its result is zero. Its caller
// finds and names the first element out of order.
inline constexpr std::int32_t abscissae_not_ascending = -101;

// The status a kernel asked to test its abscissae for NaN writes when one is
// NaN: it has printed nothing, and its outputs hold no result. Its caller finds
// and names the first NaN.
inline constexpr std::int32_t abscissae_nan = -102;

} // namespace tofspec
