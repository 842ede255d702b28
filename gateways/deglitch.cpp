#include "unspike/deglitch.h"
#include "../host/gateway.h"
#include "../host/host_texts.h"

#include <cstdint>

namespace tofspec::gateway {

namespace {

void checks(host::CallFrame& f) {
  f.counts(5, texts::deglitch::usage, 2, texts::deglitch::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}});
}

void lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  // Point data read x for nx values, histogram data for ny + 1 boundaries; an
  // empty y reads nothing of x.
  const std::int64_t x_read = nx == ny ? std::int64_t{nx} : std::int64_t{ny} + 1;
  if (ny > 0)
    f.at_least(1, x_read);
  f.at_least(2, ny);
  f.at_least(3, ny);
  f.at_least(4, 4);
}

void sizes(host::Frame& f) {
  f.size_outputs({f.rows(2), f.rows(2)});
}

void spectrum(host::Frame& f) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  const std::int64_t x_read = nx == ny ? std::int64_t{nx} : std::int64_t{ny} + 1;
  // Options that combine to no selector would otherwise return zeros as a result.
  const std::optional<unsigned> selector = deglitch_selector(f.data(4));
  if (!selector) {
    f.fail(host::Why::options, texts::deglitch::options);
    return;
  }
  f.at_least(5, deglitch_values_read(*selector));
  // x of another length than the data is another spectrum's; e matches y. The
  // tests hold for either direction of x, but not for a NaN in it.
  if (ny > 0) {
    f.exactly(1, x_read);
    f.numbers(1, x_read);
  }
  f.exactly(3, static_cast<std::int64_t>(f.elements(2)));
  if (f.failed())
    return;
  // The routine writes every element of both on every path that returns them.
  const auto yout = f.output_uninit(0, ny), eout = f.output_uninit(1, ny);
  std::int32_t IERR = 0;
  deglitch(IERR, nx, ny, f.data(1), f.data(2), f.data(3), f.data(4), f.data(5),
           yout.data(), eout.data());
  // A positive count below ny is a normal result; only removing every point stops.
  f.stop_if(IERR == ny, texts::deglitch::all_removed, IERR);
}

} // namespace

// x shared by all spectra or one column per spectrum; options and values shared.
const host::Module module{
    .name = "deglitch",
    .checks = checks,
    .lengths = lengths,
    .sizes = sizes,
    .sizes_from_shapes = true,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::shared_vector, host::Role::shared_vector},
    .outputs = {host::Shape::spectra, host::Shape::spectra},
};

} // namespace tofspec::gateway
