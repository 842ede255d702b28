#pragma once

#include <cstddef>
#include <span>

namespace tofspec {

// Position (from 0) of the first NaN in x; x.size() when there is none.
std::size_t first_nan(std::span<const double> x);

} // namespace tofspec
