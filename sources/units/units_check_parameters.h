#pragma once

#include <cstdint>

namespace tofspec {

// True when the instrument parameters are NOT valid: any of delta, x1, x2,
// twotheta and efix NaN or infinite; an emode other than 0, 1 or 2; in mode 0 a
// total path x1 + x2 below 1e-10 (either path alone may be zero or negative); in
// modes 1 and 2 an efix, x1 or x2 below 1e-10. Prints nothing.
bool units_check_parameters(std::int32_t emode, double delta, double x1, double x2,
                            double twotheta, double efix);

} // namespace tofspec
