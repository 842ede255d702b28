#include "base/remark.h"

#include "../host_call.h"

#include <octave/oct.h>

namespace tofspec {

// Where a MEX file's mexPrintf writes in Octave.
void remark(std::string_view text) {
  host::host_call([&] {
    octave_stdout.write(text.data(), static_cast<std::streamsize>(text.size()));
    octave_stdout << '\n';
  });
}

} // namespace tofspec
