#pragma once
// The layer that runs a module over one call, on the host's thread: the
// call's frame, the module's checks on the call as a whole, then its steps on
// that frame for one spectrum or over the spectra of a matrix (spectra.h).

#include "module.h"

namespace tofspec::host {

// Runs a module's steps in a frame (over its spectra) and raises the host
// error, if any, after the frame is gone. Nothing of the module's own escapes
// towards the host (std::bad_alloc ends the call with "Out of memory.", anything
// else with "Internal error."), but what the host itself raised inside one of
// its calls is handed back to it unchanged, once the frame is gone: Octave, for
// one, reports the memory that its mxCreate* functions could not get so. While
// TOFSPEC_VECTOR_WIDTH is refused (base/vector_width.h), or TOFSPEC_NUM_THREADS
// or TOFSPEC_THREAD_ELEMENTS (thread_settings.h), every call ends before its
// steps, saying so.
void run(const Module& module, Call& call);

} // namespace tofspec::host
