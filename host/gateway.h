#pragma once
// What each gateway source defines: its module, a list of steps in three parts
// and how its inputs and outputs map onto spectra (spectra.h). The host's entry
// point (entry.cpp) runs it.

#include "spectra.h"

namespace tofspec::gateway {

extern const host::Module module;

} // namespace tofspec::gateway
