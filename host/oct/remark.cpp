#include "base/remark.h"

#include "../host_raised.h"
#include "../run/printed_lines.h"

#include <octave/oct.h>

namespace tofspec {

// Where a MEX file's mexPrintf writes in Octave.
void remark(std::string_view text) {
  // A spectrum of a matrix keeps its lines for the host's thread to print.
  if (host::keep_line(text))
    return;
  host::host_call([&] {
    octave_stdout.write(text.data(), static_cast<std::streamsize>(text.size()));
    octave_stdout << '\n';
  });
}

} // namespace tofspec
