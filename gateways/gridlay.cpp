#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "histogram_inputs.h"
#include "rebin/spectrum_rebin.h"
#include "rebin/spectrum_rebin_get_marr.h"
#include "rebin/spectrum_rebin_get_xarr.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tofspec::gateway {

namespace {

void checks(host::CallFrame& f) {
  f.counts(4, texts::gridlay::usage, 3, texts::gridlay::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}, {4, "xbounds"}});
}

// The count of new boundaries; 0 after a failure.
std::int32_t new_boundaries(host::Frame& f) {
  // The kept boundaries of x are found by searching it, which assumes them ascending.
  f.ascending(1);
  if (f.failed())
    return 0;
  std::int32_t IERR = 0, m = 0;
  spectrum_rebin_get_marr(IERR, f.rows(4), f.data(4), f.rows(1), f.data(1), m);
  f.stop_if(IERR != 0, texts::gridlay::boundaries, IERR);
  return m;
}

void sizes(host::Frame& f) {
  const std::int32_t m = new_boundaries(f);
  f.size_outputs({m, m - 1, m - 1});
}

// Rebins onto boundaries made already.
void rebin_onto(host::Frame& f, std::span<const double> xout) {
  const auto m = static_cast<std::int32_t>(xout.size());
  const auto yout = f.output_uninit(1, m - 1), eout = f.output_uninit(2, m - 1);
  std::int32_t IERR = 0;
  spectrum_rebin(IERR, f.rows(1), f.data(1), f.data(2), f.data(3), m, xout.data(),
                 yout.data(), eout.data());
  f.stop_if(IERR != 0, texts::gridlay::rebinning, IERR);
}

void spectrum(host::Frame& f) {
  // A grid that every spectrum of a matrix shares is made by the first, from
  // the same inputs and through the same checks: the others rebin onto it.
  if (const auto grid = f.shared_output(0)) {
    rebin_onto(f, *grid);
    return;
  }
  const std::optional<std::int32_t> sized = f.sized_rows(0);
  const std::int32_t m = sized ? *sized : new_boundaries(f);
  if (f.failed())
    return;
  // The routines write every element of all three (the rebin its zeros too)
  // unless they fail, and a failure ends the call: the host need not clear them.
  const auto xout = f.output_uninit(0, m);
  std::int32_t IERR = 0;
  spectrum_rebin_get_xarr(IERR, f.rows(4), f.data(4), f.rows(1), f.data(1), m,
                          xout.data());
  f.stop_if(IERR != 0, texts::gridlay::boundaries, IERR);
  if (f.failed())
    return;
  rebin_onto(f, xout);
}

// A descriptor of linear and logarithmic ranges only builds the same grid
// whatever x is; a range of width 0 (and the two-value form) keeps x's own.
bool grid_without_x(const host::Frame& call) {
  const host::Input& d = call.input(4);
  const std::size_t n = d.rows;
  if (n < 3 || n % 2 == 0 || d.elements() < n)
    return false;
  for (std::size_t r = 1; r < n; r += 2)
    if (!(d.data[r] > 0 || d.data[r] < 0))
      return false;
  return true;
}

} // namespace

// x shared by all spectra or one column per spectrum; the descriptor shared.
const host::Module module{
    .name = "gridlay",
    .checks = checks,
    .lengths = histogram_and_fourth_input_lengths,
    .sizes = sizes,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::shared_vector},
    .outputs = {host::Shape::grid, host::Shape::spectra, host::Shape::spectra},
    .grid_shared = grid_without_x,
};

} // namespace tofspec::gateway
