// The native entry point of one module, compiled once per module with
// TOFSPEC_MODULE (its name) and TOFSPEC_HELP_HEADER (the header the build makes
// from the module's .m, defining tofspec_help: Octave's help reads a .oct's
// text from here, never from a .m beside it).

#include "../gateway.h"
#include "call.h"

#include <octave/oct.h>

#include TOFSPEC_HELP_HEADER

DEFUN_DLD(TOFSPEC_MODULE, args, nargout, tofspec_help) {
  tofspec::host::Call call(tofspec::gateway::module_name, args, nargout);
  tofspec::host::run(tofspec::gateway::module_name, tofspec::gateway::steps, call);
  return call.results();
}
