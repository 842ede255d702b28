#include "base/portability.h"
#include "gateway.h"

extern "C" TOFSPEC_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                           const mxArray* prhs[]) {
  tofspec::host::run(tofspec::gateway::module, nlhs, plhs, nrhs, prhs);
}
