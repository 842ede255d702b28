#include "units/units_check_parameters.h"

#include "units/units_tables.h"

#include <cmath>

namespace tofspec {

bool units_check_parameters(std::int32_t emode, double delta, double x1, double x2,
                            double twotheta, double efix) {
  // A NaN or an infinite parameter converts to NaN, infinite or zero abscissae
  // that look like a result: none is a parameter of an instrument.
  for (const double v : {delta, x1, x2, twotheta, efix})
    if (!std::isfinite(v))
      return true;
  if (emode == 0)
    return x1 + x2 < units::tolerance;
  if (emode == 1 || emode == 2)
    return efix < units::tolerance || x1 < units::tolerance || x2 < units::tolerance;
  return true;
}

} // namespace tofspec
