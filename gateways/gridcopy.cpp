#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "base/kernel_status.h"
#include "histogram_inputs.h"
#include "rebin/spectrum_rebin.h"

#include <cstdint>

namespace tofspec::gateway {

namespace {

void checks(host::CallFrame& f) {
  f.counts(4, texts::gridcopy::usage, 2, texts::gridcopy::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}, {4, "xout"}});
}

void sizes(host::Frame& f) {
  f.size_outputs({f.rows(4) - 1, f.rows(4) - 1});
}

void spectrum(host::Frame& f) {
  const std::int32_t nx = f.rows(1), nxout = f.rows(4);
  // Unordered boundaries would give bins of negative width, and errors below 0.
  // The kernel tests their order as it reads them, which spares the call a pass
  // over each of its own, unless one of them is another spectrum's too.
  const bool test_order = !f.input(1).checked && !f.input(4).checked;
  if (!test_order) {
    f.ascending(1);
    f.ascending(4);
  }
  if (f.failed())
    return;
  // An xout of no rows gives outputs of no rows; the kernel then refuses the sizes.
  // The kernel writes every element of both, zeros included, unless it fails,
  // and a failure ends the call: the host need not clear them first.
  const auto yout = f.output_uninit(0, nxout - 1), eout = f.output_uninit(1, nxout - 1);
  std::int32_t IERR = 0;
  spectrum_rebin(IERR, nx, f.data(1), f.data(2), f.data(3), nxout, f.data(4), yout.data(),
                 eout.data(), test_order);
  if (IERR == abscissae_not_ascending) {
    // The frame names the first element out of order; the outputs, which hold
    // no result, go.
    f.ascending(1);
    f.ascending(4);
    f.fail(host::Why::internal, texts::frame::internal_error);
    return;
  }
  f.stop_if(IERR != 0, texts::gridcopy::rebinning, IERR);
}

} // namespace

// x and xout each shared by all spectra or one column per spectrum.
const host::Module module{
    .name = "gridcopy",
    .checks = checks,
    .lengths = histogram_and_fourth_input_lengths,
    .sizes = sizes,
    .sizes_from_shapes = true,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::abscissa},
    .outputs = {host::Shape::spectra, host::Shape::spectra},
};

} // namespace tofspec::gateway
