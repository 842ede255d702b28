#include "base/remark.h"

#include "../host_raised.h"
#include "../run/printed_lines.h"
#include "mex.h"

namespace tofspec {

void remark(std::string_view text) {
  // A spectrum of a matrix keeps its lines for the host's thread to print.
  if (host::keep_line(text))
    return;
  // The text is data, never a format.
  host::host_call(
      [&] { return mexPrintf("%.*s\n", static_cast<int>(text.size()), text.data()); });
}

} // namespace tofspec
