#pragma once
// The steps gradone and gradtwo share; only the spectrum-level routine differs.

#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "base/kernel_status.h"

#include <cstdint>

namespace tofspec::gateway {

using SpectrumDerivative = void (*)(std::int32_t&, std::int32_t, std::int32_t,
                                    const double*, const double*, const double*, double*,
                                    double*, bool);

inline void derivative_checks(host::CallFrame& f) {
  f.counts(3, texts::derivative::usage, 2, texts::derivative::outputs);
  f.inputs();
  f.columns({{1, "x"}, {2, "y"}});
}

inline void derivative_lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  // Point data read x for nx values, histogram data for ny + 1 boundaries; an
  // empty y reads nothing of x.
  const std::int64_t x_read = nx == ny ? std::int64_t{nx} : std::int64_t{ny} + 1;
  if (ny > 0)
    f.at_least(1, x_read);
  f.at_least(2, ny);
  f.at_least(3, ny);
  if (ny > 0)
    f.exactly(1, x_read);
}

inline void derivative_sizes(host::Frame& f) {
  f.size_outputs({f.rows(2), f.rows(2)});
}

inline void derivative_spectrum(host::Frame& f, SpectrumDerivative differentiate) {
  const std::int32_t nx = f.rows(1), ny = f.rows(2);
  const std::int64_t x_read = nx == ny ? std::int64_t{nx} : std::int64_t{ny} + 1;
  // x of another length than the data is another spectrum's; e matches y. The
  // formulas hold for either direction of x, but not for a NaN in it. The
  // kernels test x for NaN as they read it, which spares the call a pass over x
  // of its own; an e of another length is refused after x, which is then
  // scanned first as a whole.
  const bool test_x = ny > 0 && !f.input(1).checked && f.elements(3) == f.elements(2);
  if (ny > 0 && !test_x)
    f.numbers(1, x_read);
  f.exactly(3, static_cast<std::int64_t>(f.elements(2)));
  if (f.failed())
    return;
  // Both kernels write every element, end points included, whenever the sizes
  // agree, and gradone and gradtwo always hand them agreeing sizes.
  const auto yd = f.output_uninit(0, ny), ed = f.output_uninit(1, ny);
  std::int32_t IERR = 0;
  differentiate(IERR, nx, ny, f.data(1), f.data(2), f.data(3), yd.data(), ed.data(),
                test_x);
  if (IERR == abscissae_nan) {
    // The frame names the first NaN; the outputs, which hold no result, go.
    f.numbers(1, x_read);
    f.fail(host::Why::internal, texts::frame::internal_error);
    return;
  }
  f.stop_if(IERR != 0, texts::derivative::differentiating, IERR);
}

// x shared by all spectra or one column per spectrum.
inline constexpr std::array<host::Role, host::most_inputs> derivative_inputs = {
    host::Role::abscissa, host::Role::spectra, host::Role::spectra};
inline constexpr std::array<host::Shape, host::most_outputs> derivative_outputs = {
    host::Shape::spectra, host::Shape::spectra};

} // namespace tofspec::gateway
