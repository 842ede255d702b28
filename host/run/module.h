#pragma once
// What a gateway tells the layer that runs it: its steps in parts, and how its
// inputs and outputs map onto a matrix of spectra, one per column of y.

#include "../frame/call_frame.h"

#include <array>
#include <cstdint>

namespace tofspec::host {

enum class Role : std::uint8_t {
  // Read as a whole by every spectrum, any shape (a text).
  shared,
  // One number for all spectra, of which the first element is read: more than
  // one column would be one value per intended spectrum, and ends the call.
  shared_value,
  // One vector for all spectra, a column or a row: a matrix would be one
  // column per intended spectrum, and ends the call.
  shared_vector,
  // y and e: one spectrum per column; the first such input counts them.
  spectra,
  // x (gridcopy's xout too): one column for all spectra or one per spectrum.
  // NaN rows at the end of a spectrum's own column end its grid there, and its
  // y and e rows beyond it are not read (the first abscissa decides those).
  abscissa,
  // One value for all spectra or one per spectrum (a single spectrum takes
  // one: more would be values meant for spectra it does not have).
  parameter,
  // As parameter, or empty: absent for every spectrum.
  limit
};

enum class Shape : std::uint8_t {
  // Differs from spectrum to spectrum: one column each.
  spectra,
  // A grid: one column when no input of the call is given per spectrum (or the
  // module's grid_shared says so), else one column each.
  grid
};

struct Module {
  const char* name;
  // Counts and classes of the inputs, on the call as a whole.
  CallSteps checks;
  // The lengths that the shapes of the inputs must meet.
  Steps lengths;
  // One spectrum's output rows (Frame::size_outputs), through the same checks
  // and sizing routines with which spectrum begins, so that a spectrum that
  // fails here fails there alike. It never reads y or e.
  Steps sizes;
  // Whether sizes reads nothing of the inputs but their shapes, as lengths:
  // spectra of the same shapes then have the same rows.
  bool sizes_from_shapes = false;
  // One spectrum, from the inputs' values to its outputs.
  Steps spectrum;
  // By position, input 1 first.
  std::array<Role, most_inputs> inputs{};
  std::array<Shape, most_outputs> outputs{};
  // Whether the grid outputs come out alike for every spectrum although some
  // input is given per spectrum (null: they do not).
  bool (*grid_shared)(const Frame& call) = nullptr;
};

} // namespace tofspec::host
