#pragma once
// One call as Octave's own interface hands it over: the arguments, the count of
// outputs asked for, and the outputs as Octave arrays, which go back to the
// caller as they are, with no copy.

#include <octave/oct.h>

#include <vector>

namespace tofspec::host {

struct Call {
  Call(const char* module_name, const octave_value_list& arguments, int outputs_asked)
      : module(module_name), args(arguments), nargout(outputs_asked),
        outputs(outputs_asked > 0 ? outputs_asked : 1),
        inputs(static_cast<std::size_t>(arguments.length())),
        held(static_cast<std::size_t>(arguments.length()), false) {}

  const char* module;
  const octave_value_list& args;
  int nargout;
  octave_value_list outputs;
  // Each double input as an array of its own, made on first use and kept for
  // the call: it shares the caller's storage (a range, or an array indexed but
  // not yet made, becomes a full one here once), and is only ever read.
  std::vector<NDArray> inputs;
  std::vector<bool> held;
};

} // namespace tofspec::host
