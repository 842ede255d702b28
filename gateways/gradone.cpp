#include "derivative/gradone.h"
#include "../host/gateway.h"
#include "derivative_steps.h"

namespace tofspec::gateway {

const host::Module module{
    .name = "gradone",
    .checks = derivative_checks,
    .lengths = derivative_lengths,
    .sizes = derivative_sizes,
    .sizes_from_shapes = true,
    .spectrum = [](host::Frame& f) { derivative_spectrum(f, gradone); },
    .inputs = derivative_inputs,
    .outputs = derivative_outputs,
};

} // namespace tofspec::gateway
