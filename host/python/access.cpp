// The frame's questions answered from what the entry point read of CPython's
// arguments. Nothing here touches a Python object but the outputs, which take
// the interpreter's lock for the moment they are made when a large call has let
// go of it (call.h).

#include "../access.h"
#include "call.h"

#include "../host_raised.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL tofspec_numpy_api
#include <numpy/arrayobject.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <new>

namespace tofspec::host {

// set_num_threads, for every call of this module from then on; 0 keeps none.
std::atomic<unsigned> python_thread_setting{0};

namespace access {

namespace {

const PythonInput& input(const Call& call, int k) {
  return call.inputs[static_cast<std::size_t>(k - 1)];
}

} // namespace

int input_count(const Call& call) {
  return static_cast<int>(call.n_inputs);
}

int output_count(const Call& call) {
  return call.nargout;
}

bool is_char(const Call& call, int k) {
  return input(call, k).text;
}

// Python's str is the one text: there is no second kind to convert.
bool is_string_scalar(const Call&, int) {
  return false;
}

bool is_numeric(const Call& call, int k) {
  return input(call, k).numeric;
}

bool is_real_double(const Call& call, int k) {
  return input(call, k).real_double;
}

std::size_t rows(const Call& call, int k) {
  return input(call, k).rows;
}

std::size_t columns(const Call& call, int k) {
  return input(call, k).columns;
}

// The caller holds a reference to the array, so its shape stays as it was.
std::size_t dimensions(const Call& call, int k, std::span<std::int64_t> dims) {
  const PythonInput& in = input(call, k);
  auto* array = reinterpret_cast<PyArrayObject*>(in.array);
  const int n_dims = array != nullptr && !in.text ? PyArray_NDIM(array) : 0;
  if (n_dims < 2) {
    const std::array<std::int64_t, 2> matrix{static_cast<std::int64_t>(in.rows),
                                             static_cast<std::int64_t>(in.columns)};
    const std::size_t n = std::min(matrix.size(), dims.size());
    std::copy_n(matrix.begin(), n, dims.begin());
    return n;
  }
  const npy_intp* shape = PyArray_DIMS(array);
  const std::size_t n = std::min(static_cast<std::size_t>(n_dims), dims.size());
  for (std::size_t d = 0; d < n; ++d)
    dims[d] = static_cast<std::int64_t>(shape[n_dims - 1 - static_cast<int>(d)]);
  return n;
}

const double* data(const Call& call, int k) {
  return input(call, k).data;
}

std::size_t characters(const Call& call, int k, std::span<char> buffer) {
  const PythonInput& in = input(call, k);
  switch (in.text_kind) {
  case PyUnicode_1BYTE_KIND:
    return copy_units(static_cast<const Py_UCS1*>(in.text_units), in.text_length, buffer);
  case PyUnicode_2BYTE_KIND:
    return copy_units(static_cast<const Py_UCS2*>(in.text_units), in.text_length, buffer);
  default:
    return copy_units(static_cast<const Py_UCS4*>(in.text_units), in.text_length, buffer);
  }
}

bool string_characters(Call&, int, std::span<char>, std::size_t&) {
  return false;
}

// Spectra along the last axis: a rows-by-columns output is a (columns, rows)
// array, the same memory in the same order.
std::span<double> create_output(Call& call, int slot, std::size_t rows,
                                std::size_t columns, bool zeroed) {
  std::array<npy_intp, 2> shape{static_cast<npy_intp>(columns),
                                static_cast<npy_intp>(rows)};
  int n_dims = 2;
  if (call.one_row_flat && rows == 1) {
    n_dims = 1;
  } else if (columns == 1 && call.one_column_flat) {
    n_dims = 1;
    shape[0] = static_cast<npy_intp>(rows);
  }
  PyObject* made = nullptr;
  {
    HoldLock lock(call);
    made = zeroed ? PyArray_ZEROS(n_dims, shape.data(), NPY_DOUBLE, 0)
                  : PyArray_EMPTY(n_dims, shape.data(), NPY_DOUBLE, 0);
  }
  if (made == nullptr)
    throw HostRaised{std::make_exception_ptr(PythonRaised{})};
  call.outputs[static_cast<std::size_t>(slot)] = made;
  // The work that fills it is large: a small grid can ask for a large one.
  if (rows * columns >= lock_free_elements)
    let_go_of_lock(call);
  auto* array = reinterpret_cast<PyArrayObject*>(made);
  return {static_cast<double*>(PyArray_DATA(array)), rows * columns};
}

unsigned host_thread_setting(Call&) {
  const unsigned n = python_thread_setting.load(std::memory_order_relaxed);
  return n == 0 ? std::numeric_limits<unsigned>::max() : n;
}

// Python runs its signal handlers on the main thread only, which needs the
// lock for it: asked at most every 10 ms, so that other Python threads keep
// the lock while this call runs.
void check_interrupt(Call& call) {
  const auto now = std::chrono::steady_clock::now();
  if (now < call.next_signal_check)
    return;
  call.next_signal_check = now + std::chrono::milliseconds(10);
  int status = 0;
  {
    HoldLock lock(call);
    status = PyErr_CheckSignals();
  }
  if (status != 0)
    throw HostRaised{std::make_exception_ptr(PythonRaised{})};
}

// The arrays go with the lock, in the entry point.
void discard_outputs(Call& call) {
  call.discarded = true;
}

void raise(Call& call, const char* identifier, const char* text) {
  call.raised = true;
  call.identifier = identifier;
  call.text = text;
}

} // namespace access

namespace {
thread_local std::vector<std::string>* printed = nullptr;
} // namespace

void keep_printed_lines(std::vector<std::string>* lines) {
  printed = lines;
}

namespace access {

// Kept for Python's warnings, which the entry point issues with the lock.
void print_line(std::string_view text) {
  if (printed != nullptr)
    printed->emplace_back(text);
}

} // namespace access

} // namespace tofspec::host
