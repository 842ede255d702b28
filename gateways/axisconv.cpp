#include "../host/gateway.h"
#include "../host/host_texts.h"
#include "histogram_inputs.h"
#include "units/axisconv_convert.h"
#include "units/axisconv_get_len_arr.h"
#include "units/units_coefficients.h"
#include "units/units_convert_onto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace tofspec::gateway {

namespace {

constexpr std::size_t unit_text_length = 10;
using UnitText = std::array<char, unit_text_length>;

// The first 10 characters of text input k, blank-padded to the field.
UnitText unit_text(host::Frame& f, int k) {
  std::array<char, unit_text_length + 1> head{};
  const std::size_t n = f.text(k, head);
  UnitText field;
  field.fill(' ');
  std::copy_n(head.begin(), n, field.begin());
  return field;
}

// Halves go away from zero. A value with no 32-bit whole number (NaN, an
// infinity, beyond the range) is no mode at all, which the parameter check
// refuses like any other.
std::int32_t energy_mode(double value) {
  constexpr std::int32_t no_mode = std::numeric_limits<std::int32_t>::min();
  const double whole = std::round(value);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()))
    return no_mode;
  return static_cast<std::int32_t>(whole);
}

// Whether the two texts name different units of emode's table. Texts or a mode
// that name no unit are left to the sizing step, which reports them.
bool different_units(const UnitText& in, const UnitText& out, std::int32_t emode,
                     double efix) {
  units::UnitCode code_in, code_out;
  double pow = 0, offset = 0;
  std::int32_t sign = 0, qtype = 0;
  const auto code = [&](const UnitText& text, units::UnitCode& c) {
    return units_coefficients(std::string_view(text.data(), text.size()), emode, 0, 1, 1,
                              0, efix, c, pow, pow, pow, pow, sign, offset, qtype) == 0;
  };
  return code(in, code_in) && code(out, code_out) && code_in != code_out;
}

void checks(host::CallFrame& f) {
  f.counts(11, texts::axisconv::usage, 3, texts::axisconv::outputs);
  f.inputs({4, 11});
  f.columns({{1, "x"}, {2, "y"}});
}

void lengths(host::Frame& f) {
  const std::int32_t nx = f.rows(1);
  f.at_least(1, nx);
  histogram_boundaries_for_values(f);
  f.at_least(2, std::int64_t{nx} - 1);
  f.at_least(3, std::int64_t{nx} - 1);
  for (int k = 5; k <= 10; ++k)
    f.at_least(k, 1);
  f.exactly(2, std::int64_t{nx} - 1);
  f.exactly(3, std::int64_t{nx} - 1);
}

// What the sizing step finds and the conversion step takes.
struct Sizing {
  std::int32_t emode = 0;
  double twotheta = 0, efix = 0;
  std::int32_t imin = 0, imax = 0, sign_in = 0, qtype_in = 0, sign_out = 0, qtype_out = 0;
  double scale = 0, expo = 0, offset_in = 0, offset_out = 0;
  // The same unit in and out with no boundaries gives imax = 0: empty outputs.
  std::int32_t boundaries() const { return imax - imin + 1; }
};

// The range of x that converts and the coefficients of the conversion; the
// frame has failed when there are none.
Sizing size_conversion(host::Frame& f) {
  Sizing s;
  // A string scalar that cannot be read as characters ends the call here.
  const UnitText units_in = unit_text(f, 4), units_out = unit_text(f, 11);
  if (f.failed())
    return s;
  s.emode = energy_mode(f.data(5)[0]);
  const double delta = f.data(6)[0], x1 = f.data(7)[0], x2 = f.data(8)[0];
  s.twotheta = f.data(9)[0];
  s.efix = f.data(10)[0];
  // A conversion finds its range by searching x, which must ascend for that; the
  // same unit in and out hands the spectrum back as it stands, in any order.
  if (different_units(units_in, units_out, s.emode, s.efix))
    f.ascending(1);
  if (f.failed())
    return s;
  std::int32_t IERR = 0;
  axisconv_get_len_arr(
      IERR, std::string_view(units_in.data(), units_in.size()), f.rows(1), f.data(1),
      std::string_view(units_out.data(), units_out.size()), s.emode, delta, x1, x2,
      s.twotheta, s.efix, s.imin, s.imax, s.scale, s.expo, s.sign_in, s.offset_in,
      s.qtype_in, s.sign_out, s.offset_out, s.qtype_out);
  f.stop_if(IERR != 0, texts::axisconv::input_pars, IERR, host::StatusField::no_blanks);
  return s;
}

void sizes(host::Frame& f) {
  const std::int32_t nxout = size_conversion(f).boundaries();
  f.size_outputs({nxout, nxout - 1, nxout - 1});
}

// Converts the bins onto boundaries converted already, from the same range and
// coefficients.
void convert_onto(host::Frame& f, const Sizing& s, std::span<const double> xout) {
  const auto nxout = static_cast<std::int32_t>(xout.size());
  const auto yout = f.output_uninit(1, nxout - 1), eout = f.output_uninit(2, nxout - 1);
  const auto nx = static_cast<std::size_t>(f.rows(1));
  const std::size_t bins = nx == 0 ? 0 : nx - 1;
  const std::int32_t IERR = units_convert_onto(
      {f.data(1), nx}, {f.data(2), bins}, {f.data(3), bins}, s.emode, s.twotheta, s.efix,
      s.imin, s.imax, s.scale, s.expo, s.sign_in, s.offset_in, s.qtype_in, s.sign_out,
      s.offset_out, s.qtype_out, xout, yout, eout);
  f.stop_if(IERR != 0, texts::axisconv::output_arrays, IERR,
            host::StatusField::no_blanks);
}

void spectrum(host::Frame& f) {
  const Sizing s = size_conversion(f);
  if (f.failed())
    return;
  // With x and every parameter shared, every spectrum of a matrix has the new
  // boundaries of the first, which converted them from the same range and
  // coefficients: the others convert their bins onto them.
  if (const auto grid = f.shared_output(0)) {
    convert_onto(f, s, *grid);
    return;
  }
  // The conversion writes every element of all three, zeros when it fails.
  const std::int32_t nx = f.rows(1), nxout = s.boundaries();
  const auto xout = f.output_uninit(0, nxout), yout = f.output_uninit(1, nxout - 1),
             eout = f.output_uninit(2, nxout - 1);
  std::int32_t IERR = 0;
  axisconv_convert(IERR, nx, f.data(1), f.data(2), f.data(3), s.emode, s.twotheta, s.efix,
                   s.imin, s.imax, s.scale, s.expo, s.sign_in, s.offset_in, s.qtype_in,
                   s.sign_out, s.offset_out, s.qtype_out, nxout, xout.data(), yout.data(),
                   eout.data());
  // Zeros are no result: any status of the conversion ends the call.
  f.stop_if(IERR != 0, texts::axisconv::output_arrays, IERR,
            host::StatusField::no_blanks);
}

} // namespace

// x shared by all spectra or one column per spectrum; each detector may have
// its own delta, x1, x2, twotheta and efix; the mode and units are shared.
const host::Module module{
    .name = "axisconv",
    .checks = checks,
    .lengths = lengths,
    .sizes = sizes,
    .spectrum = spectrum,
    .inputs = {host::Role::abscissa, host::Role::spectra, host::Role::spectra,
               host::Role::shared, host::Role::shared_value, host::Role::parameter,
               host::Role::parameter, host::Role::parameter, host::Role::parameter,
               host::Role::parameter, host::Role::shared},
    .outputs = {host::Shape::grid, host::Shape::spectra, host::Shape::spectra},
};

} // namespace tofspec::gateway
