#pragma once
// What each gateway source defines: its module's name and its list of steps.
// The host's entry point (entry.cpp) runs them.

#include "frame.h"

namespace tofspec::gateway {

extern const char* const module_name;
void steps(host::Frame& f);

} // namespace tofspec::gateway
