#pragma once

#include <cstdint>

namespace tofspec {

// The status every kernel writes when it fails.
inline constexpr std::int32_t kernel_failure = -100;

} // namespace tofspec
