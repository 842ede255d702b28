#pragma once
// The lengths gridcopy and gridlay share: x read for its rows, y and e for one
// value per bin (neither more nor fewer), input 4 for its rows. (x ascending, a
// check of its values, is each module's own first step for a spectrum.)

#include "../host/frame.h"

#include <cstdint>

namespace tofspec::gateway {

inline void histogram_and_fourth_input_lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1);
  f.at_least(1, nx);
  f.at_least(2, std::int64_t{nx} - 1);
  f.at_least(3, std::int64_t{nx} - 1);
  f.at_least(4, f.rows(4));
  f.exactly(2, std::int64_t{nx} - 1);
  f.exactly(3, std::int64_t{nx} - 1);
}

} // namespace tofspec::gateway
