#include "gateway.h"

extern "C" __attribute__((visibility("default"))) void
mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  tofspec::host::run(tofspec::gateway::module_name, tofspec::gateway::steps, nlhs, plhs,
                     nrhs, prhs);
}
