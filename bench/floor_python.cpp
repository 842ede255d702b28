// The binding's own cost of a call, for bench/python_compare.py, as
// floor_oct.cpp is for the native modules: it checks nothing, takes every
// array argument as float64 in C order (read in place when it is one already,
// as the package takes its inputs), creates zero-filled 1-D outputs of the
// given lengths and returns them as a tuple.
//   outputs = tofspec_floor.floor(lengths, reads, in1, in2, ...)
// lengths is a tuple of the outputs' lengths; reads, a tuple or None, how many
// elements of each input to read once (the streaming read that any routine
// over its inputs pays). A str argument is passed, not read.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

volatile std::uint64_t sink;

Py_ssize_t count(PyObject* list, Py_ssize_t k) {
  if (!PyTuple_Check(list) || k >= PyTuple_GET_SIZE(list))
    return 0;
  const Py_ssize_t v = PyLong_AsSsize_t(PyTuple_GET_ITEM(list, k));
  return v > 0 ? v : 0;
}

PyObject* floor(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs < 2 || !PyTuple_Check(args[0])) {
    PyErr_SetString(PyExc_TypeError, "floor(lengths, reads, in1, in2, ...)");
    return nullptr;
  }
  std::uint64_t folded = 0;
  for (Py_ssize_t k = 2; k < nargs; ++k) {
    if (PyUnicode_Check(args[k]))
      continue;
    PyObject* array = PyArray_FROMANY(args[k], NPY_DOUBLE, 0, 0, NPY_ARRAY_IN_ARRAY);
    if (array == nullptr)
      return nullptr;
    auto* a = reinterpret_cast<PyArrayObject*>(array);
    const Py_ssize_t n = std::min<Py_ssize_t>(count(args[1], k - 2), PyArray_SIZE(a));
    const auto* p = static_cast<const double*>(PyArray_DATA(a));
    for (Py_ssize_t i = 0; i < n; ++i)
      folded ^= std::bit_cast<std::uint64_t>(p[i]);
    Py_DECREF(array);
  }
  sink = folded;
  const Py_ssize_t outputs = PyTuple_GET_SIZE(args[0]);
  PyObject* values = PyTuple_New(outputs);
  if (values == nullptr)
    return nullptr;
  for (Py_ssize_t k = 0; k < outputs; ++k) {
    npy_intp length = count(args[0], k);
    PyObject* made = PyArray_ZEROS(1, &length, NPY_DOUBLE, 0);
    if (made == nullptr) {
      Py_DECREF(values);
      return nullptr;
    }
    PyTuple_SET_ITEM(values, k, made);
  }
  return values;
}

PyMethodDef methods[] = {
    {"floor", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(floor)),
     METH_FASTCALL, "outputs = floor(lengths, reads, in1, in2, ...)"},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef definition = {PyModuleDef_HEAD_INIT,
                          "tofspec_floor",
                          nullptr,
                          -1,
                          methods,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr};

} // namespace

PyMODINIT_FUNC PyInit_tofspec_floor() {
  if (_import_array() < 0)
    return nullptr;
  return PyModule_Create(&definition);
}
