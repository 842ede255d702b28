#pragma once
// One call as the MEX interface hands it over.

#include "mex.h"

namespace tofspec::host {

struct Call {
  int nlhs;
  mxArray** plhs;
  int nrhs;
  const mxArray** prhs;
  // The outputs the call made, by slot, and those a later one replaced, kept
  // until released (no module has more than three outputs).
  mxArray* made[3] = {};
  mxArray* previous[3] = {};
};

} // namespace tofspec::host
