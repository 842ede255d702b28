#pragma once
// A module over a call of many spectra, one per column of y: every
// spectrum's output rows sized before the outputs are made, each spectrum in a
// frame of its own (on several threads for large calls) writing into its
// columns, padded with NaN, the printed lines gathered and the failure of the
// lowest-numbered spectrum reported. A user's interrupt, where the host tells
// of one, stops every thread between spectra and ends the call with nothing
// returned. One with none gives outputs of no columns.

#include "shapes.h"

#include "../thread_settings.h"

namespace tofspec::host {

// Runs the module's steps over the spectra of a call whose shapes have passed
// check_shapes, and whose number of spectra is not one.
void run_spectra(const Module& module, CallFrame& call, const CallShape& shape,
                 const ThreadSettings& threads);

} // namespace tofspec::host
