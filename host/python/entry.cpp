// The Python entry point of one module, compiled once per module with
// TOFSPEC_MODULE defined as its name: the extension tofspec._<module>, whose
// one function the package tofspec gives its users. Its docstring is the
// module's help text, from the header the build makes of the module's .m
// (tools/help_header.sh), python_help/<module>.h in an include folder.

#include "../gateway.h"
#include "../run/run.h"
#include "call.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL tofspec_numpy_api
#include <numpy/arrayobject.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

// The path is quoted from its tokens, so no blank may stand between them.
#define TOFSPEC_QUOTED(x) #x
#define TOFSPEC_HEADER_OF(x) TOFSPEC_QUOTED(x)
// clang-format off
#include TOFSPEC_HEADER_OF(python_help/TOFSPEC_MODULE.h)
// clang-format on
#define TOFSPEC_JOINED(a, b) a##b
#define TOFSPEC_INIT_OF(x) TOFSPEC_JOINED(PyInit__, x)
#define TOFSPEC_NAME_OF(x) "tofspec._" TOFSPEC_QUOTED(x)

namespace tofspec::host {

extern std::atomic<unsigned> python_thread_setting;
void keep_printed_lines(std::vector<std::string>* lines);

namespace {

// tofspec.Error, tofspec.ClassError and tofspec.PrintedLine, from the package.
PyObject* error_class = nullptr;
PyObject* class_error_class = nullptr;
PyObject* printed_line_class = nullptr;

// What Octave's nargout must be for each module: Python always takes them all.
int outputs_of(std::string_view module) {
  constexpr std::string_view three[] = {"gridlay", "binmerge", "axisconv"};
  for (const auto name : three)
    if (module == name)
      return 3;
  return 2;
}

// Its rows and columns in Octave's order: the last axis first.
void read_shape(PyArrayObject* array, PythonInput& in) {
  const int n_dims = PyArray_NDIM(array);
  const npy_intp* shape = PyArray_DIMS(array);
  if (n_dims >= 1) {
    in.rows = static_cast<std::size_t>(shape[n_dims - 1]);
    in.columns = 1;
    for (int d = 0; d + 1 < n_dims; ++d)
      in.columns *= static_cast<std::size_t>(shape[d]);
  }
}

// A float64 ndarray, aligned and in C order, as most calls pass: read where it is,
// without asking NumPy to convert what needs no conversion.
bool read_in_place(PyObject* given, PythonInput& in) {
  if (!PyArray_CheckExact(given))
    return false;
  auto* array = reinterpret_cast<PyArrayObject*>(given);
  if (PyArray_TYPE(array) != NPY_DOUBLE || !PyArray_ISCARRAY_RO(array) ||
      !PyArray_ISNOTSWAPPED(array))
    return false;
  Py_INCREF(given);
  in.array = given;
  in.numeric = true;
  in.real_double = true;
  in.data = static_cast<const double*>(PyArray_DATA(array));
  read_shape(array, in);
  return true;
}

// Anything NumPy reads without loss as float64 is a real double; complex
// numbers are numbers of another class, and bool, object and text arrays no
// numbers. Only an array that is float64, aligned and in C order already is
// read where it is.
bool read_input(PyObject* given, PythonInput& in) {
  if (read_in_place(given, in))
    return true;
  if (PyUnicode_Check(given)) {
    in.text = true;
    in.text_kind = PyUnicode_KIND(given);
    in.text_units = PyUnicode_DATA(given);
    in.text_length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(given));
    // As Octave holds a text: one row, or 0-by-0 when empty.
    in.rows = in.text_length == 0 ? 0 : 1;
    in.columns = in.text_length;
    return true;
  }
  PyObject* made = PyArray_FromAny(given, nullptr, 0, 0, 0, nullptr);
  if (made == nullptr) {
    if (PyErr_ExceptionMatches(PyExc_MemoryError))
      return false;
    PyErr_Clear();
    return true;
  }
  auto* array = reinterpret_cast<PyArrayObject*>(made);
  const char kind = PyArray_DESCR(array)->kind;
  const auto size = PyArray_ITEMSIZE(array);
  in.numeric = kind == 'i' || kind == 'u' || kind == 'f' || kind == 'c';
  in.real_double = kind == 'i' || kind == 'u' || (kind == 'f' && size <= 8);
  read_shape(array, in);
  if (in.real_double) {
    PyObject* doubles = PyArray_FromArray(array, PyArray_DescrFromType(NPY_DOUBLE),
                                          NPY_ARRAY_IN_ARRAY | NPY_ARRAY_FORCECAST);
    Py_DECREF(made);
    if (doubles == nullptr)
      return false;
    made = doubles;
    in.data = static_cast<const double*>(
        PyArray_DATA(reinterpret_cast<PyArrayObject*>(doubles)));
  }
  in.array = made;
  return true;
}

bool is_class_error(std::string_view identifier) {
  constexpr std::string_view reasons[] = {":notNumeric", ":notChar", ":notDouble"};
  for (const auto why : reasons)
    if (identifier.size() >= why.size() &&
        identifier.substr(identifier.size() - why.size()) == why)
      return true;
  return false;
}

// The same message as Octave's, "<module>: <text>", and its identifier.
void set_error(const Call& call) {
  PyObject* cls = is_class_error(call.identifier) ? class_error_class : error_class;
  std::string message = call.module;
  message += ": ";
  message += call.text;
  PyObject* error = PyObject_CallFunction(cls, "s", message.c_str());
  if (error == nullptr)
    return;
  PyObject* identifier = PyUnicode_FromString(call.identifier.c_str());
  if (identifier == nullptr ||
      PyObject_SetAttrString(error, "identifier", identifier) != 0) {
    Py_XDECREF(identifier);
    Py_DECREF(error);
    return;
  }
  Py_DECREF(identifier);
  PyErr_SetObject(cls, error);
  Py_DECREF(error);
}

PyObject* outputs_as_tuple(Call& call, bool numbers) {
  PyObject* values = PyTuple_New(call.nargout);
  if (values == nullptr)
    return nullptr;
  for (int k = 0; k < call.nargout; ++k) {
    PyObject*& made = call.outputs[static_cast<std::size_t>(k)];
    if (made == nullptr) {
      Py_INCREF(Py_None);
      made = Py_None;
    }
    PyObject* value = made;
    if (numbers && PyArray_Check(made) &&
        PyArray_SIZE(reinterpret_cast<PyArrayObject*>(made)) == 1) {
      auto* array = reinterpret_cast<PyArrayObject*>(made);
      value = PyFloat_FromDouble(*static_cast<const double*>(PyArray_DATA(array)));
      if (value == nullptr) {
        Py_DECREF(values);
        return nullptr;
      }
      Py_DECREF(made);
    }
    made = nullptr;
    PyTuple_SET_ITEM(values, k, value);
  }
  return values;
}

// The module's own name and outputs, the same at every call.
const int module_outputs = outputs_of(gateway::module.name);
const bool one_number_per_spectrum = std::string_view(gateway::module.name) == "areasum";

PyObject* call_module(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  Call call;
  call.module = gateway::module.name;
  call.nargout = module_outputs;
  call.n_inputs = static_cast<std::size_t>(nargs);
  const std::size_t n_read = std::min(call.n_inputs, kept_inputs);
  bool python_raised = false;
  std::size_t elements = 0;
  for (std::size_t k = 0; k < n_read && !python_raised; ++k) {
    PythonInput& in = call.inputs[k];
    python_raised = !read_input(args[k], in);
    if (in.real_double)
      elements += in.rows * in.columns;
  }
  bool flat_numbers = false;
  if (!python_raised) {
    if (n_read >= 2) {
      const PythonInput& y = call.inputs[1];
      const bool two_d = y.array != nullptr &&
                         PyArray_NDIM(reinterpret_cast<PyArrayObject*>(y.array)) >= 2;
      call.one_column_flat = !(two_d && y.columns == 1);
      call.one_row_flat = one_number_per_spectrum;
      flat_numbers = call.one_row_flat && !two_d;
    }
    keep_printed_lines(&call.lines);
    if (elements >= lock_free_elements)
      let_go_of_lock(call);
    try {
      run(gateway::module, call);
    } catch (const PythonRaised&) {
      python_raised = true;
    } catch (...) {
      // run lets nothing of the module's own escape; whatever this is ends
      // the call as an internal failure would.
      call.raised = true;
      call.discarded = true;
      call.identifier = std::string("tofspec:") + call.module + ":internal";
      call.text = "Internal error.";
    }
    if (call.released != nullptr)
      PyEval_RestoreThread(call.released);
    call.released = nullptr;
    keep_printed_lines(nullptr);
  }
  for (auto& in : call.inputs)
    Py_XDECREF(in.array);
  bool failed = python_raised || call.raised;
  if (!python_raised)
    for (const auto& line : call.lines)
      if (PyErr_WarnEx(printed_line_class, line.c_str(), 1) != 0) {
        failed = true;
        python_raised = true;
        break;
      }
  if (!failed && !call.discarded)
    return outputs_as_tuple(call, flat_numbers);
  for (auto& made : call.outputs)
    Py_XDECREF(made);
  if (!python_raised)
    set_error(call);
  return nullptr;
}

// The cap on a call's threads that tofspec.set_num_threads sets; 0 for none.
PyObject* set_threads(PyObject*, PyObject* n) {
  const unsigned long threads = PyLong_AsUnsignedLong(n);
  if (PyErr_Occurred())
    return nullptr;
  python_thread_setting.store(static_cast<unsigned>(threads), std::memory_order_relaxed);
  Py_RETURN_NONE;
}

// The help with the call's signature first, in the form CPython reads into
// __text_signature__, so that help() and inspect show "gridcopy(x, y, e, xout, /)":
// its arguments are those of the help's usage line, "[yout, eout] =
// gridcopy(x, y, e, xout)", which may go on over lines that end in "...".
std::string documented(std::string_view help, std::string_view name) {
  const std::string call = std::string(" = ") + std::string(name) + "(";
  const auto from = help.find(call);
  const auto to = help.find(')', from);
  if (from == std::string_view::npos || to == std::string_view::npos)
    return std::string(help);
  std::string arguments;
  for (const char c : help.substr(from + call.size(), to - from - call.size()))
    if (c != '.' && c != '\n' &&
        !(c == ' ' && (arguments.empty() || arguments.back() == ' ')))
      arguments += c;
  std::string text = std::string(name) + "($module, " + arguments + ", /)\n--\n\n";
  return text + std::string(help);
}

PyMethodDef methods[] = {
    {gateway::module.name,
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(call_module)),
     METH_FASTCALL, nullptr}, // documented on import
    {"_set_threads", set_threads, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef definition = {PyModuleDef_HEAD_INIT,
                          TOFSPEC_NAME_OF(TOFSPEC_MODULE),
                          nullptr,
                          -1,
                          methods,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr};

bool take_class(PyObject* from, const char* name, PyObject*& into) {
  into = PyObject_GetAttrString(from, name);
  return into != nullptr;
}

} // namespace

} // namespace tofspec::host

PyMODINIT_FUNC TOFSPEC_INIT_OF(TOFSPEC_MODULE)() {
  using namespace tofspec::host;
  if (_import_array() < 0)
    return nullptr;
  static const std::string docstring =
      documented(tofspec_help, tofspec::gateway::module.name);
  methods[0].ml_doc = docstring.c_str();
  PyObject* errors = PyImport_ImportModule("tofspec._errors");
  if (errors == nullptr)
    return nullptr;
  const bool taken = take_class(errors, "Error", error_class) &&
                     take_class(errors, "ClassError", class_error_class) &&
                     take_class(errors, "PrintedLine", printed_line_class);
  Py_DECREF(errors);
  if (!taken)
    return nullptr;
  return PyModule_Create(&definition);
}
