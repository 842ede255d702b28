// What returning outputs costs through the MEX interface, beside tofspec_return_oct.cc,
// which does the same work through Octave's own interface.
//   [out1, ..., outN] = tofspec_return_mex(m, n, read, zeroed, in1, in2, ...)
// Creates nargout outputs (at least one) of m-by-n doubles and writes every
// element of each, as a routine would. zeroed: created zero-filled
// (mxCreateDoubleMatrix) rather than unset (mxCreateUninitNumericMatrix). read:
// every element of every input is read once first; otherwise the inputs are
// only passed. Nothing is checked: a probe, not a module.

#include "base/portability.h"
#include "mex.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

volatile std::uint64_t sink;

std::size_t scalar(const mxArray* a) {
  const double v = mxGetScalar(a);
  return v > 0 ? static_cast<std::size_t>(v) : 0;
}

} // namespace

extern "C" TOFSPEC_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                           const mxArray* prhs[]) {
  if (nrhs < 4)
    mexErrMsgTxt("m, n, read and zeroed");
  const std::size_t m = scalar(prhs[0]), n = scalar(prhs[1]);
  const bool read = mxGetScalar(prhs[2]) != 0, zeroed = mxGetScalar(prhs[3]) != 0;
  std::uint64_t folded = 0;
  for (int k = 4; read && k < nrhs; ++k) {
    const double* p = mxGetPr(prhs[k]);
    const std::size_t count = mxGetNumberOfElements(prhs[k]);
    for (std::size_t i = 0; i < count; ++i)
      folded ^= std::bit_cast<std::uint64_t>(p[i]);
  }
  sink = folded;
  const double value = static_cast<double>(folded & 1U) + 1.0;
  for (int k = 0; k < std::max(nlhs, 1); ++k) {
    mxArray* a = zeroed ? mxCreateDoubleMatrix(static_cast<mwSize>(m),
                                               static_cast<mwSize>(n), mxREAL)
                        : mxCreateUninitNumericMatrix(m, n, mxDOUBLE_CLASS, mxREAL);
    double* p = mxGetPr(a);
    std::fill(p, p + m * n, value);
    plhs[k] = a;
  }
}
