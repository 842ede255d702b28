#pragma once
// The shapes of a call's inputs against its number of spectra, and each
// spectrum's inputs as views of its column or element of them.

#include "module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tofspec::host {

struct CallShape {
  std::size_t m = 0;      // spectra
  std::size_t y_rows = 0; // rows of every input of spectra
  int first_spectra = 0;  // y; 0: none
  int first_abscissa = 0; // 0: none
  std::array<bool, most_inputs> per_spectrum{};
  unsigned exact = 0;
  bool grids_shared = true;
  // Whether some abscissa or parameter differs from spectrum to spectrum, so
  // that so may the outputs' rows.
  bool any_per_spectrum() const {
    return std::find(per_spectrum.begin(), per_spectrum.end(), true) !=
           per_spectrum.end();
  }
};

inline Role role(const Module& module, int k) {
  return module.inputs[static_cast<std::size_t>(k - 1)];
}

// The number of spectra and the rows of each: y's columns, where an r-by-0 y
// (r > 0) selects no spectrum and [] is one spectrum of no values.
CallShape count_spectra(const Module& module, const Frame& call);

// The shapes of the inputs against the number of spectra, input 1 first; the
// first mismatch ends the call. With one spectrum, an input given per spectrum
// has one column or element, as it has one or m for m spectra: its first alone
// would be read. An input that every spectrum shares is never a matrix.
bool check_shapes(const Module& module, Frame& call, CallShape& shape);

// NaN rows at the end of a column: a grid padded to its matrix. A column of
// NaN alone is no grid, and its spectrum's checks refuse it.
inline std::size_t trailing_nan(const double* column, std::size_t rows) {
  std::size_t n = 0;
  while (n < rows && std::isnan(column[rows - 1 - n]))
    ++n;
  return n == rows ? 0 : n;
}

// The inputs as spectrum j sees them. Without trim, NaN rows at the end of a
// column are kept (the lengths are checked on the shapes alone). checked marks
// the inputs whose value checks spectrum j has passed already.
void spectrum_views(const Module& module, const Frame& call, const CallShape& shape,
                    std::size_t j, bool trim, std::array<Input, most_inputs>& views,
                    unsigned checked = 0);

} // namespace tofspec::host
