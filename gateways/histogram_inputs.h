#pragma once
// The lengths of histogram modules: x read for its rows, y and e for one value
// per bin (neither more nor fewer), and for gridcopy and gridlay input 4 for
// its rows. (x ascending, a check of its values, is each module's own first
// step for a spectrum.)

#include "../host/frame/frame.h"

#include <cstdint>

namespace tofspec::gateway {

// An x of fewer than two boundaries holds no bin for any value of y: the fault
// is x's, however many values y has.
inline void histogram_boundaries_for_values(host::Frame& f) {
  const std::size_t values = f.elements(2);
  if (f.rows(1) < 2 && values > 0)
    f.at_least(1, static_cast<std::int64_t>(values) + 1);
}

inline void histogram_and_fourth_input_lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1);
  f.at_least(1, nx);
  histogram_boundaries_for_values(f);
  f.at_least(2, std::int64_t{nx} - 1);
  f.at_least(3, std::int64_t{nx} - 1);
  f.at_least(4, f.rows(4));
  f.exactly(2, std::int64_t{nx} - 1);
  f.exactly(3, std::int64_t{nx} - 1);
}

} // namespace tofspec::gateway
