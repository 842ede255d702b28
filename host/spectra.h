#pragma once
// How a module's inputs and outputs map onto a matrix of spectra, one per
// column of y, and the layer that runs the module's per-spectrum steps over the
// columns: the shapes checked once for the whole call, every spectrum's output
// rows sized before the outputs are made, each spectrum in a frame of its own
// (on several threads for large calls) writing into its columns, padded with
// NaN, the printed lines gathered and the failure of the lowest-numbered
// spectrum reported. A call with one spectrum runs the steps on the call's own
// frame, exactly as they stand; one with none gives outputs of no columns.

#include "frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  Steps checks;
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

// Keeps text among the lines of the spectrum this thread runs, if it runs
// one, and says whether it did; otherwise the line goes to the host's console,
// as in a call of one spectrum. (No thread_local: some hosts' and tools'
// handling of thread-local storage in a library loaded at run time is not to
// be trusted.)
bool keep_line(std::string_view text);

// Runs the module's steps on the call's frame, over its spectra.
void run_spectra(const Module& module, Frame& call);

} // namespace tofspec::host
