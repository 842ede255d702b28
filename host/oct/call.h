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
        outputs(static_cast<std::size_t>(outputs_asked > 0 ? outputs_asked : 1)),
        inputs(static_cast<std::size_t>(arguments.length())),
        held(static_cast<std::size_t>(arguments.length()), false) {}

  const char* module;
  const octave_value_list& args;
  int nargout;
  // The outputs as the routines fill them. They become the call's values only
  // once it returns (results): a value made of a 1-by-1 array at once would
  // keep a copy of its element as a scalar and let the array go.
  std::vector<NDArray> outputs;
  // Each double input as an array of its own, made on first use and kept for
  // the call: it shares the caller's storage (a range, or an array indexed but
  // not yet made, becomes a full one here once), and is only ever read.
  mutable std::vector<NDArray> inputs;
  mutable std::vector<bool> held;

  octave_value_list results() const {
    octave_value_list values(static_cast<octave_idx_type>(outputs.size()));
    for (std::size_t k = 0; k < outputs.size(); ++k)
      values(static_cast<octave_idx_type>(k)) = outputs[k];
    return values;
  }
};

} // namespace tofspec::host
