#pragma once
// One call as CPython hands it over: the arguments, read once on entry with the
// interpreter's lock held (each numeric one as a float64 array in C order, the
// caller's own when it is one already), and what the call leaves for the entry
// point to hand back once it holds the lock again: the outputs as NumPy arrays,
// the printed lines, the error.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tofspec::host {

struct PythonInput {
  PyObject* array = nullptr; // owned: the float64 array, or the array as given
  bool numeric = false;
  bool real_double = false;
  // A str: its code units, read where Python keeps them.
  bool text = false;
  int text_kind = 0;
  const void* text_units = nullptr;
  std::size_t text_length = 0;
  // Octave's order: the last axis first, so that a C-ordered (m, n) array is
  // n-by-m; a 0-d array is 1-by-1, a 1-D one a column. Its whole size, which
  // only a refusal names, is read from the array when asked.
  std::size_t rows = 1;
  std::size_t columns = 1;
  const double* data = nullptr;
};

// The frame looks at no more inputs than this (a call with more fails its
// count check first), so no more are read.
inline constexpr std::size_t kept_inputs = 12;

// A call lets go of the interpreter's lock once it holds this many elements,
// in its inputs or in one output: from there the module's work (one to a few
// microseconds per thousand elements) outweighs handing the lock over and back
// (about 0.1 us). Smaller calls keep it, as NumPy's own loops do, for some
// microseconds at most, far below the interpreter's 5 ms switch interval.
inline constexpr std::size_t lock_free_elements = 4096;

struct Call {
  const char* module = nullptr;
  int nargout = 0;
  std::size_t n_inputs = 0;
  std::array<PythonInput, kept_inputs> inputs{};
  // Whether an output of one column is a 1-D array: not when y came as one
  // row of a 2-D array, whose outputs stay 2-D.
  bool one_column_flat = true;
  // areasum's outputs, one number per spectrum: a 1-D array of the spectra.
  bool one_row_flat = false;
  // NumPy arrays, owned; left to the entry point, which holds the lock.
  std::array<PyObject*, 3> outputs{};
  bool discarded = false;
  // The interpreter's lock while a large call lets go of it; null while held.
  PyThreadState* released = nullptr;
  std::chrono::steady_clock::time_point next_signal_check{};
  std::vector<std::string> lines;
  bool raised = false;
  std::string identifier;
  std::string text;
};

// What Python itself raised inside one of the binding's calls: its exception
// is set on the calling thread and goes back as it is.
struct PythonRaised {};

// From here on the call runs without the interpreter's lock.
inline void let_go_of_lock(Call& call) {
  if (call.released == nullptr)
    call.released = PyEval_SaveThread();
}

// Takes the interpreter's lock for a scope on the thread that let it go.
class HoldLock {
public:
  explicit HoldLock(Call& call) : call_(call) {
    if (call_.released != nullptr)
      PyEval_RestoreThread(call_.released);
  }
  ~HoldLock() {
    if (call_.released != nullptr)
      call_.released = PyEval_SaveThread();
  }
  HoldLock(const HoldLock&) = delete;
  HoldLock& operator=(const HoldLock&) = delete;

private:
  Call& call_;
};

} // namespace tofspec::host
