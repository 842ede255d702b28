// The frame's questions answered on Octave's own interface. Inputs are read
// through const access only: a non-const one (fortran_vec) would make Octave
// copy an array that other variables share.

#include "../access.h"
#include "call.h"

#include "../host_raised.h"

#include <octave/interpreter.h>
#include <octave/parse.h>
#include <octave/quit.h>
#include <octave/version.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>

namespace tofspec::host::access {

namespace {

const octave_value& input(const Call& call, int k) {
  return call.args(k - 1);
}

} // namespace

int input_count(const Call& call) {
  return call.args.length();
}

int output_count(const Call& call) {
  return call.nargout;
}

bool is_char(const Call& call, int k) {
  return input(call, k).is_string();
}

// What a MEX file sees as mxIsClass(a, "string"): Octave has no string type,
// but a class of that name may exist.
bool is_string_scalar(const Call& call, int k) {
  const octave_value& a = input(call, k);
  return a.class_name() == "string" && a.numel() == 1;
}

bool is_numeric(const Call& call, int k) {
  return input(call, k).isnumeric();
}

bool is_real_double(const Call& call, int k) {
  const octave_value& a = input(call, k);
  return a.is_double_type() && !a.iscomplex() && !a.issparse();
}

std::size_t rows(const Call& call, int k) {
  return static_cast<std::size_t>(input(call, k).dims()(0));
}

std::size_t columns(const Call& call, int k) {
  return static_cast<std::size_t>(input(call, k).dims().numel(1));
}

std::size_t dimensions(const Call& call, int k, std::span<std::int64_t> dims) {
  const dim_vector sizes = input(call, k).dims();
  const auto n = std::min(static_cast<std::size_t>(sizes.ndims()), dims.size());
  for (std::size_t d = 0; d < n; ++d)
    dims[d] = static_cast<std::int64_t>(sizes(static_cast<int>(d)));
  return n;
}

const double* data(const Call& call, int k) {
  const auto i = static_cast<std::size_t>(k - 1);
  if (!call.held[i]) {
    call.inputs[i] = host_call([&] { return input(call, k).array_value(); });
    call.held[i] = true;
  }
  const NDArray& a = call.inputs[i];
  return a.data();
}

namespace {

std::size_t copy_chars(const octave_value& a, std::span<char> buffer) {
  const charNDArray units = host_call([&] { return a.char_array_value(); });
  return copy_units(units.data(), static_cast<std::size_t>(units.numel()), buffer);
}

} // namespace

std::size_t characters(const Call& call, int k, std::span<char> buffer) {
  return copy_chars(input(call, k), buffer);
}

// The host's char on the input, its failure caught here so that it comes back
// to the frame instead of ending the call under it. Octave hands char its own
// reference to the array, which it can only copy, never change.
bool string_characters(Call& call, int k, std::span<char> buffer, std::size_t& kept) {
  octave_value_list made;
  try {
    made = octave::feval("char", octave_value_list(input(call, k)), 1);
  } catch (const octave::execution_exception&) {
    octave::interpreter* interpreter = octave::interpreter::the_interpreter();
    if (interpreter != nullptr)
      interpreter->recover_from_exception();
    return false;
  }
  if (made.length() < 1 || !made(0).is_string())
    return false;
  kept = copy_chars(made(0), buffer);
  return true;
}

namespace {

// Octave's own report of an output the MEX interface could not allocate, so
// that both kinds of module say the same. It is raised as the host's: the frame
// hands it back once it is gone.
[[noreturn]] void out_of_memory(const Call& call, std::size_t bytes) {
  try {
    error("%s: failed to allocate %zu bytes of memory", call.module, bytes);
  } catch (...) {
    throw HostRaised{std::current_exception()};
  }
  throw std::bad_alloc();
}

// The allocator an Octave array frees its memory with.
template <typename A> struct allocator_of;
template <typename T, typename Alloc> struct allocator_of<Array<T, Alloc>> {
  using type = Alloc;
};

// NDArray(dims) sets every element to zero, on this thread, before the
// routines write it all again; for a matrix call that serial pass took most
// of the time the worker threads saved. An output the routines fill whole is
// made with its memory as it comes, so that its pages are first touched where
// they are written. The array owns the memory from here on.
NDArray uninitialised(const dim_vector& dims) {
  const auto n = static_cast<std::size_t>(dims.safe_numel());
#if OCTAVE_MAJOR_VERSION >= 7
  using Alloc = allocator_of<Array<double>>::type;
  using Traits = std::allocator_traits<Alloc>;
  Alloc alloc;
  double* memory = Traits::allocate(alloc, n);
  try {
    return NDArray(Array<double>(memory, dims, alloc));
  } catch (...) {
    Traits::deallocate(alloc, memory, n);
    throw;
  }
#else
  double* memory = new double[n];
  try {
    return NDArray(Array<double>(memory, dims));
  } catch (...) {
    delete[] memory;
    throw;
  }
#endif
}

} // namespace

std::span<double> create_output(Call& call, int slot, std::size_t rows,
                                std::size_t columns, bool zeroed) {
  const dim_vector dims(static_cast<octave_idx_type>(rows),
                        static_cast<octave_idx_type>(columns));
  const auto s = static_cast<std::size_t>(slot);
  NDArray made;
  try {
    made = zeroed ? NDArray(dims, 0.0) : uninitialised(dims);
  } catch (const std::bad_alloc&) {
    out_of_memory(call, rows * columns * sizeof(double));
  }
  // NDArray has no move: assignments share the array and count references.
  // Its pointer is taken only once the call's reference is the only one left,
  // since fortran_vec copies a shared array first (an output's worth of time
  // and memory). Nothing shares it after that until the call returns.
  call.outputs[s] = made;
  made = NDArray();
  return {call.outputs[s].fortran_vec(), rows * columns};
}

// Octave keeps no setting of its own for the threads of a call.
unsigned host_thread_setting(Call&) {
  return std::numeric_limits<unsigned>::max();
}

// As Octave's own builtins stop: octave_quit raises octave::interrupt_exception
// when a Ctrl-C came (clearing the request), and returns otherwise.
void check_interrupt(Call&) {
  host_call([] { octave_quit(); });
}

void discard_outputs(Call& call) {
  call.outputs.clear();
  call.inputs.clear();
}

// Octave shows a MEX file's error as "<module>: <text>"; the native module says
// the same.
void raise(Call& call, const char* identifier, const char* text) {
  error_with_id(identifier, "%s: %s", call.module, text);
}

// Where a MEX file's mexPrintf writes in Octave.
void print_line(std::string_view text) {
  host_call([&] {
    octave_stdout.write(text.data(), static_cast<std::streamsize>(text.size()));
    octave_stdout << '\n';
  });
}

} // namespace tofspec::host::access
