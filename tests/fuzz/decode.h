#pragma once
// Turns bytes into a call of a module (inputs of every class, shape and kind of
// value) and checks everything a call must never do. Shared by the fuzz targets,
// their replay runs and the gateway tests. Layout of the bytes: README.md here.

#include "module_table.h"
#include "testhost.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

struct Call {
  int nlhs = 0;
  std::vector<testhost::Array> inputs;
  std::vector<const mxArray*> pointers() const;
  // One line per input: class, size and first values.
  std::string describe() const;
};

// Any bytes give a call; a short input reads as zeros past its end. A plain call
// has only real double columns (and texts where the module reads text) of the
// shared length, one more, or one: such calls reach the kernels more often.
Call decode(std::span<const std::uint8_t> bytes, const testhost::ModuleTexts& m,
            bool plain = false);

// Runs the call twice and gives the first broken rule ("" when none): a finding
// of the stand-in host (an input changed, an exception escaped, an output slot
// left empty or not a new real column, an array or block left over), an error
// text or identifier the module does not have, a normal return with counts the
// module refuses, a printed text not ending in a line break, or a second call
// that differs from the first (a module keeps nothing between calls).
std::string check_call(testhost::MexFunction fn, const testhost::ModuleTexts& m,
                       const Call& call, testhost::Result* first = nullptr);

// The same, with the two results compared by the caller (threads).
bool same_result(const testhost::Result& a, const testhost::Result& b);

} // namespace fuzzing
