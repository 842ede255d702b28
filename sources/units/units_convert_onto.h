#pragma once

#include <cstdint>
#include <span>

namespace tofspec {

// Conversion step onto boundaries converted before: the bins imin to imax - 1
// (positions from 1) of signal y and errors e into yout and eout, as
// units_convert writes them beside xout, which holds the new boundaries that
// units_convert wrote from the same x and the same arguments from emode to
// qtype_out (as units_get_len_arr gave them). yout and eout have one value
// fewer than xout, with the bits units_convert gives them. Returns 0, or prints
// one line and returns kernel_failure with yout and eout all 0 when the
// abscissa cannot be converted or the arrays do not hold the positions the
// conversion reads.
std::int32_t units_convert_onto(std::span<const double> x, std::span<const double> y,
                                std::span<const double> e, std::int32_t emode,
                                double twotheta, double efix, std::int32_t imin,
                                std::int32_t imax, double scale, double expo,
                                std::int32_t sign_in, double offset_in,
                                std::int32_t qtype_in, std::int32_t sign_out,
                                double offset_out, std::int32_t qtype_out,
                                std::span<const double> xout, std::span<double> yout,
                                std::span<double> eout);

} // namespace tofspec
