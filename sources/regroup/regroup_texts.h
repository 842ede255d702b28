#pragma once
// The lines the regroup kernels print, each padded with blanks to 132 characters
// (remark_in_buffer). regroup_1d_hist's are fixed word for word: users' scripts
// and logs match them, so spelling, spacing and case stay exactly as written
// here, odd ones included ("XIN, YIN, XIN"). regroup_1d_hist_onto's follow their
// pattern; no module reaches them, as it gives that kernel only what
// regroup_1d_hist accepted. The kernels and their tests read them from here.

namespace tofspec::texts::regroup_1d_hist {

inline constexpr char limits_order[] = "Check that XMIN < XMAX (regroup_1d_hist)";
inline constexpr char log_from_zero[] =
    "Check XMIN > 0 for logarithmic bins (regroup_1d_hist)";
inline constexpr char input_sizes[] =
    "Check sizes of input histogram data arrays (regroup_1d_hist)";
inline constexpr char inputs_incomplete[] =
    "Must have either XIN or XIN, YIN, XIN as input data arrays (regroup_1d_hist)";
inline constexpr char boundaries_length[] =
    "Check length of input histogram bin boundaries array (regroup_1d_hist)";
inline constexpr char output_sizes[] = "Check sizes of output arrays (regroup_1d_hist)";
inline constexpr char outputs_without_inputs[] =
    "Must have input data arrays as well as output arrays (regroup_1d_hist)";
inline constexpr char outputs_incomplete[] =
    "Must have all of the output arrays XOUT, YOUT, EOUT, or none of them "
    "(regroup_1d_hist)";
inline constexpr char nothing_asked[] =
    "Must have at least one of NOUT and all output arrays XOUT, YOUT, EOUT "
    "(regroup_1d_hist)";
inline constexpr char no_input_bins[] =
    "No complete input bins in range XMIN to XMAX (regroup_1d_hist)";
inline constexpr char outputs_too_short[] =
    "One or more of the output arrays too short to hold all regrouped data "
    "(regroup_1d_hist)";
inline constexpr char no_output_bins[] =
    "No complete output bins in range XMIN to XMAX (regroup_1d_hist)";

} // namespace tofspec::texts::regroup_1d_hist

namespace tofspec::texts::regroup_1d_hist_onto {

inline constexpr char input_sizes[] =
    "Check sizes of input histogram data arrays (regroup_1d_hist_onto)";
inline constexpr char output_sizes[] =
    "Check sizes of output arrays (regroup_1d_hist_onto)";
inline constexpr char not_input_boundaries[] =
    "Output boundaries must be input boundaries in ascending order "
    "(regroup_1d_hist_onto)";

} // namespace tofspec::texts::regroup_1d_hist_onto
