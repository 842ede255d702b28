#pragma once
// The test side of the stand-in host: building input arrays of every class,
// calling a module's mexFunction as the interpreter would, and checking what a
// module must never do to the session (change an input, leave an array it made
// neither returned nor released, let an exception through, fill too few output
// slots).

#include "mex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testhost {

// What mexErrMsgTxt and mexErrMsgIdAndTxt raise.
struct HostError {
  std::string identifier;
  std::string text;
};

// What the host raises for a failure of its own inside one of its functions,
// as GNU Octave's allocator raises its error (an exception of its own type,
// derived from std::runtime_error): a module must let it through unchanged.
struct HostFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ArrayDeleter {
  void operator()(mxArray* a) const { mxDestroyArray(a); }
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// The classes a caller can pass; the fuzzer picks among them.
enum class Kind {
  real_double,
  single,
  int32,
  logical,
  text,
  complex_double,
  sparse_double,
  cell,
  structure
};
inline constexpr int kind_count = 9;
const char* kind_name(Kind kind);

// An m-by-n array of kind whose elements, in column order, are values converted
// to the kind (cycled when values is shorter; text takes the value modulo 128 as
// a character, a sparse array keeps its non-zero values, a cell holds 1-by-1
// doubles).
Array make(Kind kind, std::size_t m, std::size_t n, std::span<const double> values);
Array column(std::vector<double> values);
// A 1-by-n character array of UTF-8 text: n bytes, or in the wide variant n
// UTF-16 units.
Array text(std::string_view characters);
// An m-by-n array of MATLAB's string class from UTF-8 texts, in column order;
// an empty optional is a missing string.
Array strings(std::size_t m, std::size_t n,
              const std::vector<std::optional<std::string>>& texts);
inline Array string_scalar(const std::string& characters) {
  return strings(1, 1, {characters});
}

using MexFunction = void (*)(int, mxArray**, int, const mxArray**);

struct Result {
  bool raised = false;
  bool host_fault = false; // a HostFault left mexFunction (its text in text)
  std::string identifier;
  std::string text;
  std::string printed;               // everything written through mexPrintf
  std::vector<Array> outputs;        // slots 0 to nlhs - 1 (the filled ones)
  std::vector<std::string> findings; // every broken rule of the host interface
};

// Calls fn with nlhs and the inputs as the interpreter does (max(nlhs, 1) output
// slots, exactly nrhs input slots) and checks, after it: inputs bit-for-bit
// unchanged, no exception but the host error, on a normal return every requested
// slot holding a new real double column and every other array the call made
// released, and nothing allocated with mxMalloc left over. An array made in a
// call that ends with the host error is dropped, as the host drops it.
Result call(MexFunction fn, int nlhs, std::span<const mxArray* const> inputs);
inline Result call(MexFunction fn, int nlhs, const std::vector<const mxArray*>& inputs) {
  return call(fn, nlhs, std::span<const mxArray* const>(inputs));
}

// Host behaviours that differ between real hosts.
enum class StringCopy { whole_or_nothing, truncate };
void set_string_copy(StringCopy mode);
// Creating an array of more bytes than this raises std::bad_alloc, as a host does
// when it runs out of memory, or a HostFault, as GNU Octave's allocator does.
void set_allocation_limit(std::size_t bytes);
enum class AllocationFailure { bad_alloc, host_fault };
void set_allocation_failure(AllocationFailure failure);
// How mexCallMATLABWithTrap ends: as its function gives, with the trapped
// failure of the function whatever its input, or by raising a HostFault, as a
// host does that stops a call under way (an interrupt, its memory running out).
enum class CallFailure { none, trapped, host_fault };
void set_call_failure(CallFailure failure);
// What MATLAB's maxNumCompThreads gives (1 inside a parfor worker).
void set_host_threads(int n);
// The n-th time from now that a module asks whether the user interrupted its
// call (testhost_check_interrupt), the host raises a HostFault "interrupted",
// as GNU Octave raises its interrupt; 0: never. interrupt_questions counts the
// questions of every call so far.
void set_interrupt_after(std::int64_t n);
std::int64_t interrupt_questions();

// Arrays alive now (made by tests or by modules, not yet destroyed).
std::int64_t live_arrays();

// Elements of a real double array, in column order.
std::vector<double> values(const mxArray* a);

} // namespace testhost
