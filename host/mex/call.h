#pragma once
// One call as the MEX interface hands it over.

#include "mex.h"

namespace tofspec::host {

struct Call {
  int nlhs;
  mxArray** plhs;
  int nrhs;
  const mxArray** prhs;
};

} // namespace tofspec::host
