// The frame's questions answered on the MEX interface (MATLAB's, and Octave's
// for the MEX files it loads).

#include "../access.h"
#include "call.h"

#include "../host_raised.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace tofspec::host::access {

namespace {

const mxArray* input(const Call& call, int k) {
  return call.prhs[k - 1];
}

} // namespace

int input_count(const Call& call) {
  return call.nrhs;
}

int output_count(const Call& call) {
  return call.nlhs;
}

bool is_char(const Call& call, int k) {
  return mxIsChar(input(call, k)) == 1;
}

// MATLAB's "t" is a string object, not a character array.
bool is_string_scalar(const Call& call, int k) {
  const mxArray* a = input(call, k);
  return mxIsClass(a, "string") && mxGetNumberOfElements(a) == 1;
}

bool is_numeric(const Call& call, int k) {
  return mxIsNumeric(input(call, k)) == 1;
}

bool is_real_double(const Call& call, int k) {
  const mxArray* a = input(call, k);
  return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

std::size_t rows(const Call& call, int k) {
  return mxGetM(input(call, k));
}

// Every dimension after the first counts as columns. GNU Octave's mxGetN builds
// the whole list of dimensions on the heap, so only an array of no rows asks.
std::size_t columns(const Call& call, int k) {
  const mxArray* a = input(call, k);
  const std::size_t rows = mxGetM(a);
  return rows == 0 ? mxGetN(a) : mxGetNumberOfElements(a) / rows;
}

std::size_t dimensions(const Call& call, int k, std::span<std::int64_t> dims) {
  const mxArray* a = input(call, k);
  const mwSize* sizes = mxGetDimensions(a);
  const auto n =
      std::min(static_cast<std::size_t>(mxGetNumberOfDimensions(a)), dims.size());
  for (std::size_t d = 0; d < n; ++d)
    dims[d] = static_cast<std::int64_t>(sizes[d]);
  return n;
}

const double* data(const Call& call, int k) {
  return mxGetPr(input(call, k));
}

// The host's character unit, as its mex.h gives it; but the Windows modules for
// MATLAB compile against GNU Octave's mex.h, whose characters are bytes, and run
// in MATLAB, whose characters are 16-bit UTF-16 units: their build says so.
#if defined(TOFSPEC_HOST_CHAR16)
using HostChar = char16_t;
#else
using HostChar = mxChar;
#endif

// Each unit as the host stores it: a byte widened in Octave, a 16-bit unit in
// MATLAB.
std::size_t characters(const Call& call, int k, std::span<char> buffer) {
  const mxArray* a = input(call, k);
  const auto* units = reinterpret_cast<const HostChar*>(mxGetChars(a));
  return copy_units(units, units == nullptr ? 0 : mxGetNumberOfElements(a), buffer);
}

// The host's char is called on a copy, as the call may not promise to leave its
// inputs alone, and with the trap, so that its failure comes back here instead
// of ending the call under the frame. Should the host raise regardless, it also
// reclaims the arrays of the call.
bool string_characters(Call& call, int k, std::span<char> buffer, std::size_t& kept) {
  mxArray* copy = host_call([&] { return mxDuplicateArray(input(call, k)); });
  mxArray* characters = nullptr;
  mxArray* failure =
      host_call([&] { return mexCallMATLABWithTrap(1, &characters, 1, &copy, "char"); });
  const bool made =
      failure == nullptr && characters != nullptr && mxIsChar(characters) == 1;
  if (made) {
    const auto* units = reinterpret_cast<const HostChar*>(mxGetChars(characters));
    kept = copy_units(units, units == nullptr ? 0 : mxGetNumberOfElements(characters),
                      buffer);
  }
  for (mxArray* held : {failure, characters, copy})
    if (held != nullptr)
      host_call([&] { mxDestroyArray(held); });
  return made;
}

std::span<double> create_output(Call& call, int slot, std::size_t rows,
                                std::size_t columns, bool zeroed) {
  mxArray* a = host_call([&] {
    return zeroed ? mxCreateDoubleMatrix(rows, columns, mxREAL)
                  : mxCreateUninitNumericMatrix(rows, columns, mxDOUBLE_CLASS, mxREAL);
  });
  call.plhs[slot] = a;
  return {mxGetPr(a), rows * columns};
}

unsigned host_thread_setting(Call&) {
#if defined(HAVE_OCTAVE)
  // GNU Octave keeps no such setting of its own (its maxNumCompThreads is a
  // legacy stub).
  return std::numeric_limits<unsigned>::max();
#else
  // MATLAB's maxNumCompThreads: 1 inside a parfor worker, as the user set it
  // otherwise.
  mxArray* out = nullptr;
  mxArray* failure = host_call(
      [&] { return mexCallMATLABWithTrap(1, &out, 0, nullptr, "maxNumCompThreads"); });
  unsigned setting = std::numeric_limits<unsigned>::max();
  if (failure == nullptr && out != nullptr && mxIsDouble(out) &&
      mxGetNumberOfElements(out) == 1) {
    const double value = mxGetPr(out)[0];
    if (value >= 1 && value < 1e6)
      setting = static_cast<unsigned>(value);
  }
  for (mxArray* made : {failure, out})
    if (made != nullptr)
      host_call([&] { mxDestroyArray(made); });
  return setting;
#endif
}

// The MEX interface documents no way to see a pending Ctrl-C: the call runs to
// its end, and the host handles the interrupt after it. The tests' stand-in
// host has one, so that the matrix layer's stop is tried there.
void check_interrupt(Call&) {
#if defined(TOFSPEC_TEST_HOST)
  host_call([] { testhost_check_interrupt(); });
#endif
}

// The host reclaims the outputs of a call that ends in an error.
void discard_outputs(Call&) {}

void raise(Call&, const char* identifier, const char* text) {
  mexErrMsgIdAndTxt(identifier, "%s", text);
}

void print_line(std::string_view text) {
  host_call(
      [&] { return mexPrintf("%.*s\n", static_cast<int>(text.size()), text.data()); });
}

} // namespace tofspec::host::access
