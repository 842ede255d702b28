// The native entry point of one module, compiled once per module with
// TOFSPEC_MODULE defined as its name. Its help text comes from the header the
// build makes from the module's .m (tools/help_header.sh), oct_help/<module>.h
// in an include folder: Octave's help reads a .oct's text from the module
// itself, never from a .m beside it.

#include "../gateway.h"
#include "../run/run.h"
#include "call.h"

#include <octave/oct.h>

// The path is quoted from its tokens, so no blank may stand between them.
#define TOFSPEC_QUOTED(x) #x
#define TOFSPEC_HEADER_OF(x) TOFSPEC_QUOTED(x)
// clang-format off
#include TOFSPEC_HEADER_OF(oct_help/TOFSPEC_MODULE.h)
// clang-format on

DEFUN_DLD(TOFSPEC_MODULE, args, nargout, tofspec_help) {
  tofspec::host::Call call(tofspec::gateway::module.name, args, nargout);
  tofspec::host::run(tofspec::gateway::module, call);
  return call.results();
}
