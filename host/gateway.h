#pragma once
// What each gateway source defines: its module, a list of steps in parts and
// how its inputs and outputs map onto spectra (run/module.h). The binding's
// entry point runs it (run/run.h).

#include "run/module.h"

namespace tofspec::gateway {

extern const host::Module module;

} // namespace tofspec::gateway
