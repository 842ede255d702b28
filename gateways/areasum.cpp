#include "integrate/areasum.h"
#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "base/kernel_status.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace tofspec::gateway {

namespace {

void checks(host::CallFrame& f) {
  f.counts(5, texts::areasum::usage, 2, texts::areasum::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}});
}

void lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  f.at_least(1, nx);
  // Fewer abscissae than values are neither points nor bin boundaries: the
  // fault is x's.
  if (nx < ny)
    f.at_least(1, ny);
  f.at_least(2, ny);
  f.at_least(3, ny);
  f.exactly(3, static_cast<std::int64_t>(f.elements(2)));
}

void sizes(host::Frame& f) {
  f.size_outputs({1, 1});
}

void spectrum(host::Frame& f) {
  // The search for the limits assumes ascending abscissae and limits that are
  // numbers (an empty limit is none and passes). The kernel tests the order of
  // x as it reads it, which spares the call a pass over x of its own; a limit
  // that is NaN is refused after x, which is then scanned first as a whole.
  const auto is_number = [&f](int k) {
    return f.elements(k) == 0 || !std::isnan(f.data(k)[0]);
  };
  const bool test_order = !f.input(1).checked && is_number(4) && is_number(5);
  if (!test_order)
    f.ascending(1);
  for (int k = 4; k <= 5; ++k)
    f.numbers(k, f.elements(k) == 0 ? 0 : 1);
  if (f.failed())
    return;
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  // Only the first element of a limit counts; an empty one leaves the integral
  // open to that end of the data.
  const auto limit = [&f](int k) -> std::optional<double> {
    if (f.elements(k) == 0)
      return std::nullopt;
    return f.data(k)[0];
  };
  // areasum writes both on every path, a failure's zeros included.
  const auto ans = f.output_uninit(0, 1), err = f.output_uninit(1, 1);
  std::int32_t IERR = 0;
  areasum(IERR, nx, ny, f.data(1), f.data(2), f.data(3), limit(4), limit(5), ans[0],
          err[0], test_order);
  if (IERR == abscissae_not_ascending) {
    // The frame names the first element out of order.
    f.ascending(1);
    f.fail(host::Why::internal, texts::frame::internal_error);
    return;
  }
  // A warning leaves its result standing; a failure must not pass as a zero integral.
  f.stop_if(IERR != 0 && IERR != integration_warning, texts::areasum::integrating, IERR);
}

} // namespace

// One integral per spectrum: ans and err are 1-by-m rows, as trapz(x, Y) gives.
const host::Module module{
    .name = "areasum",
    .checks = checks,
    .lengths = lengths,
    .sizes = sizes,
    .sizes_from_shapes = true,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::limit, host::Role::limit},
    .outputs = {host::Shape::spectra, host::Shape::spectra},
};

} // namespace tofspec::gateway
