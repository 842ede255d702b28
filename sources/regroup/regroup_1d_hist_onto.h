#pragma once

#include <cstdint>
#include <span>

namespace tofspec {

// Filling pass of regroup_1d_hist onto new boundaries found before: regroups the
// histogram XIN (nin + 1 boundaries, ascending, not checked), YIN, EIN (nin
// densities and their errors) into the bins of XOUT, which are input boundaries
// in ascending order, as regroup_1d_hist wrote them for the same XIN. The first
// new bin opens at the first input boundary not below XOUT(1); each closes at the
// first later input boundary that reaches its upper boundary. YOUT and EOUT, one
// value fewer than XOUT, get every value, with the bits regroup_1d_hist gives
// them. On failure one 132-character remark line and IERR = kernel_failure; IERR
// is untouched on success.
void regroup_1d_hist_onto(std::int32_t& IERR, std::span<const double> XIN,
                          std::span<const double> YIN, std::span<const double> EIN,
                          std::span<const double> XOUT, std::span<double> YOUT,
                          std::span<double> EOUT);

} // namespace tofspec
