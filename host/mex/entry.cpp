/*
 * Bundles the MEX arguments, arrays by pointer, into one Call for run.
 */
#include "../gateway.h"
#include "../run/run.h"
#include "base/portability.h"
#include "call.h"

extern "C" TOFSPEC_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                           const mxArray* prhs[]) {
  // Filled by position: the order must match Call's members.
  tofspec::host::Call call{nlhs, plhs, nrhs, prhs};
  tofspec::host::run(tofspec::gateway::module, call);
}
