#include "regroup/binmerge.h"
#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "regroup/binmerge_get_marr.h"
#include "regroup/regroup_1d_hist_onto.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tofspec::gateway {

namespace {

void checks(host::CallFrame& f) {
  f.counts(6, texts::binmerge::usage, 3, texts::binmerge::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}});
}

void lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  // e is read for as many values as y, and each limit and the width for one.
  f.at_least(1, nx);
  // Fewer boundaries than ny + 1 cannot hold y's bins: the fault is x's.
  if (ny > 0 && nx <= ny)
    f.at_least(1, std::int64_t{ny} + 1);
  f.at_least(2, ny);
  f.at_least(3, ny);
  f.at_least(4, 1);
  f.at_least(5, 1);
  f.at_least(6, 1);
  f.exactly(3, static_cast<std::int64_t>(f.elements(2)));
}

// The count of new bins; 0 after a failure.
std::int32_t new_bins(host::Frame& f) {
  // The search for the limits assumes ascending boundaries and limits that are
  // numbers: otherwise it finds positions that give plausible, wrong bins.
  f.ascending(1);
  for (int k = 4; k <= 6; ++k)
    f.numbers(k, 1);
  if (f.failed())
    return 0;
  std::int32_t IERR = 0, m = 0;
  binmerge_get_marr(IERR, f.data(4)[0], f.data(5)[0], f.data(6)[0], f.rows(1), f.data(1),
                    m);
  f.stop_if(IERR != 0, texts::binmerge::regrouping, IERR);
  return m;
}

void sizes(host::Frame& f) {
  const std::int32_t m = new_bins(f);
  f.size_outputs({m + 1, m, m});
}

// Regroups onto boundaries found already.
void regroup_onto(host::Frame& f, std::span<const double> xout) {
  const auto m = static_cast<std::int32_t>(xout.size()) - 1;
  const std::size_t nx = static_cast<std::size_t>(f.rows(1)),
                    ny = static_cast<std::size_t>(f.rows(2));
  // The regrouping writes every element of both unless it fails, which ends the call.
  const auto yout = f.output_uninit(1, m), eout = f.output_uninit(2, m);
  std::int32_t IERR = 0;
  regroup_1d_hist_onto(IERR, {f.data(1), nx}, {f.data(2), ny}, {f.data(3), ny}, xout,
                       yout, eout);
  f.stop_if(IERR != 0, texts::binmerge::regrouping, IERR);
}

void spectrum(host::Frame& f) {
  // With x shared, every spectrum of a matrix has the new boundaries of the
  // first, which found them from the same inputs through the same checks: the
  // others regroup onto them.
  if (const auto grid = f.shared_output(0)) {
    regroup_onto(f, *grid);
    return;
  }
  const std::optional<std::int32_t> sized = f.sized_rows(1);
  const std::int32_t m = sized ? *sized : new_bins(f);
  if (f.failed())
    return;
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  const double xlo = f.data(4)[0], dx = f.data(5)[0], xhi = f.data(6)[0];
  std::int32_t IERR = 0;
  // The counting pass saw the same boundaries and limits, so the filling pass
  // writes every element of these outputs, or fails and none is returned.
  const auto xout = f.output_uninit(0, m + 1), yout = f.output_uninit(1, m),
             eout = f.output_uninit(2, m);
  binmerge(IERR, xlo, dx, xhi, nx, ny, f.data(1), f.data(2), f.data(3), m + 1, m,
           xout.data(), yout.data(), eout.data());
  f.stop_if(IERR != 0, texts::binmerge::regrouping, IERR);
}

} // namespace

// x shared by all spectra or one column per spectrum; the new bins' limits
// and width shared.
const host::Module module{
    .name = "binmerge",
    .checks = checks,
    .lengths = lengths,
    .sizes = sizes,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::shared_value, host::Role::shared_value,
               host::Role::shared_value},
    .outputs = {host::Shape::grid, host::Shape::spectra, host::Shape::spectra},
};

} // namespace tofspec::gateway
