#pragma once

#include <cstddef>
#include <span>

namespace tofspec {

// Position (from 0) of the first element of x that is NaN or below the one
// before it; x.size() when there is none. Equal neighbours and infinities pass.
std::size_t first_not_ascending(std::span<const double> x);

} // namespace tofspec
