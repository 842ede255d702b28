// The host's own cost of a call on a matrix of spectra (bench/spectra_compare.m):
//   [out1, ..., outN] = tofspec_spectra_floor(shapes, in1, in2, ...)
// creates output k of shapes(1, k)-by-shapes(2, k) elements, reads every element
// of every input once and writes every element of every output, spread over
// threads as the modules spread their spectra (the same count, the same
// blocks of columns), and returns. What no module can go below: its inputs
// read, its outputs made, written and handed back (the host's copy included).

#include "base/portability.h"
#include "floor_blocks.h"
#include "mex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

volatile std::uint64_t sink;

constexpr std::size_t elements_per_thread = 100000;

std::size_t thread_count(std::size_t columns, std::size_t elements) {
  std::size_t limit = std::max(1U, std::thread::hardware_concurrency());
  if (const char* text = std::getenv("TOFSPEC_NUM_THREADS")) {
    const long value = std::strtol(text, nullptr, 10);
    if (value >= 1)
      limit = std::min(limit, static_cast<std::size_t>(value));
  }
  return std::max<std::size_t>(
      1, std::min({limit, columns, elements / elements_per_thread + 1}));
}

} // namespace

extern "C" TOFSPEC_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                           const mxArray* prhs[]) {
  if (nrhs < 1 || mxGetM(prhs[0]) != 2 || !mxIsDouble(prhs[0]))
    mexErrMsgTxt("tofspec_spectra_floor(shapes, inputs...): shapes is 2-by-N");
  const double* shapes = mxGetPr(prhs[0]);
  const int outputs = std::max(nlhs, 1);
  if (static_cast<std::size_t>(outputs) > mxGetN(prhs[0]))
    mexErrMsgTxt("tofspec_spectra_floor: a shape for every output");
  std::vector<tofspec::bench::FloorPart> parts;
  std::size_t columns = 1, elements = 0;
  for (int k = 1; k < nrhs; ++k) {
    parts.push_back({mxGetPr(prhs[k]), nullptr, mxGetM(prhs[k]), mxGetN(prhs[k])});
    columns = std::max(columns, mxGetN(prhs[k]));
    elements += mxGetNumberOfElements(prhs[k]);
  }
  for (int k = 0; k < outputs; ++k) {
    const auto rows = static_cast<std::size_t>(shapes[2 * k]);
    const auto cols = static_cast<std::size_t>(shapes[2 * k + 1]);
    plhs[k] = mxCreateUninitNumericMatrix(rows, cols, mxDOUBLE_CLASS, mxREAL);
    parts.push_back({nullptr, mxGetPr(plhs[k]), rows, cols});
  }
  const std::size_t threads = thread_count(columns, elements);
  sink = tofspec::bench::stream_in_blocks(parts, threads);
}
