#pragma once
// The texts a call can end with: the frame's own, the same for every module, and
// each module's usage, outputs and status-message prefixes. Fixed word for word:
// users' scripts match them, so spelling, spacing and case stay exactly as written
// here, odd ones included ("bndries", "ouput", "(xout,yout,eout)" without blanks).
// Each prefix ends with "(IERR = ", the blank included; the status message adds
// the number and pads to 80 characters (status_message.h). The frame, the
// gateways and the tests read them from here; tests/fuzz/modules.txt and the
// Octave tests spell them out, and tests/octave/fixed_texts_test.m checks that
// every one of theirs is here.

namespace tofspec::texts {

// The frame's pieces, around an input's position ("Input #4 is not a numeric
// array.") or a count.
namespace frame {
inline constexpr char input[] = "Input #";
inline constexpr char not_numeric[] = " is not a numeric array.";
inline constexpr char not_char[] = " is not a character string.";
inline constexpr char not_double[] = " must be a real double array.";
inline constexpr char too_many_rows[] = " has too many rows.";
// Around the size of a row where a column is read ("1-by-5", "1-by-1-by-11").
inline constexpr char not_column[] = " must be a column vector (it is ";
inline constexpr char by[] = "-by-";
// "): pass y(:)." names the input at fault.
inline constexpr char pass[] = "): pass ";
inline constexpr char as_column[] = "(:).";
inline constexpr char at_least[] = " must have at least ";
inline constexpr char elements[] = " elements.";
// "Input #2 must have 10 elements (it has 11)."
inline constexpr char must_have[] = " must have ";
inline constexpr char elements_it_has[] = " elements (it has ";
inline constexpr char close[] = ").";
// "Input #1 must be in ascending order (element 3 is NaN or below element 2)."
inline constexpr char ascending_element[] = " must be in ascending order (element ";
inline constexpr char nan_or_below[] = " is NaN or below element ";
// A scalar parameter, or an element of an array, that is NaN.
inline constexpr char not_a_number[] = " must be a number (it is NaN).";
inline constexpr char nan_element[] = " must hold no NaN (element ";
inline constexpr char is_nan[] = " is NaN).";
inline constexpr char out_of_memory[] = "Out of memory.";
// A matrix of spectra whose inputs do not agree in shape: "Input #3 must be
// 9-by-7 (it is 9-by-6).", "Input #1 must have 1 or 7 columns (it has 3).",
// "Input #2 must have 9 rows (it has 8).".
inline constexpr char must_be[] = " must be ";
inline constexpr char it_is[] = " (it is ";
inline constexpr char one_or[] = " must have 1 or ";
inline constexpr char none_one_or[] = " must have 0, 1 or ";
inline constexpr char columns_it_has[] = " columns (it has ";
inline constexpr char rows_it_has[] = " rows (it has ";
// An input of one column or element given more, where the call has one spectrum
// or where every spectrum shares it: "Input #9 must have 1 element (it has 3);
// for 3 spectra, give y and e 3 columns.", "Input #5 must have 1 column (it has
// 3); every spectrum shares it.".
inline constexpr char one_column[] = " must have 1 column (it has ";
inline constexpr char one_element[] = " must have 1 element (it has ";
inline constexpr char for_spectra[] = "); for ";
inline constexpr char give_columns[] = " spectra, give y and e ";
inline constexpr char columns_end[] = " columns.";
inline constexpr char shared_by_all[] = "); every spectrum shares it.";
// Before the text of the failure of one spectrum of a matrix: "Spectrum 12: ".
inline constexpr char spectrum[] = "Spectrum ";
inline constexpr char spectrum_end[] = ": ";
// After a line that spectra of a matrix printed: "  (printed by 12 spectra,
// the first spectrum 3)".
inline constexpr char printed_by[] = "  (printed by ";
inline constexpr char spectra_first[] = " spectra, the first spectrum ";
inline constexpr char printed_end[] = ")";
inline constexpr char printed_by_one[] = "  (printed by spectrum ";
inline constexpr char printed_alone[] = " alone)";
inline constexpr char internal_error[] = "Internal error.";
// Around a refused TOFSPEC_VECTOR_WIDTH and the widths the processor has:
// "TOFSPEC_VECTOR_WIDTH=avx512 is not a width this processor has (it has
// baseline, avx2)."; for a word that names no width, the widths there are too:
// "TOFSPEC_VECTOR_WIDTH=avx3 is not a width (the widths are baseline, avx2,
// avx512; this processor has baseline, avx2)."
inline constexpr char vector_width[] = "TOFSPEC_VECTOR_WIDTH=";
inline constexpr char not_a_width[] = " is not a width this processor has (it has ";
inline constexpr char no_such_width[] = " is not a width (the widths are ";
inline constexpr char processor_has[] = "; this processor has ";
inline constexpr char width_end[] = ").";
// Around a refused TOFSPEC_NUM_THREADS or TOFSPEC_THREAD_ELEMENTS and its value:
// "TOFSPEC_NUM_THREADS=abc is not a positive whole number."
inline constexpr char num_threads[] = "TOFSPEC_NUM_THREADS=";
inline constexpr char thread_elements[] = "TOFSPEC_THREAD_ELEMENTS=";
inline constexpr char not_a_count[] = " is not a positive whole number.";
} // namespace frame

namespace gridcopy {
inline constexpr char usage[] = "Four inputs (x, y, e, xout) required.";
inline constexpr char outputs[] = "Two outputs (yout, eout) required.";
inline constexpr char rebinning[] = "Problems rebinning (IERR = ";
} // namespace gridcopy

namespace gridlay {
inline constexpr auto& usage = gridcopy::usage;
inline constexpr char outputs[] = "Three outputs (xout,yout,eout) required.";
inline constexpr char boundaries[] = "Problem creating bin bndries (IERR = ";
inline constexpr auto& rebinning = gridcopy::rebinning;
} // namespace gridlay

namespace binmerge {
inline constexpr char usage[] = "Six inputs (x, y, e, xlo, dx, xhi) required.";
inline constexpr char outputs[] = "Three outputs (xout, yout, eout) required.";
inline constexpr char regrouping[] = "Problems regrouping (IERR = ";
} // namespace binmerge

namespace areasum {
inline constexpr char usage[] = "Five inputs (x, y, e, xlo, xhi) required.";
inline constexpr char outputs[] = "Two outputs (ans, err) required.";
inline constexpr char integrating[] = "Problems integrating (IERR = ";
} // namespace areasum

// gradone and gradtwo share every text.
namespace derivative {
inline constexpr char usage[] = "Three inputs (x, y, e) required.";
inline constexpr char outputs[] = "Two outputs (yd, ed) required.";
inline constexpr char differentiating[] = "Problems differentiating (IERR = ";
} // namespace derivative

// Both prefixes take the status message without blanks before ")".
namespace axisconv {
inline constexpr char usage[] = "11 inputs (x, y, e, units_in, ..., units_out) required.";
inline constexpr char outputs[] = "Three outputs required.";
inline constexpr char input_pars[] = "Problems with input pars (IERR = ";
inline constexpr char output_arrays[] = "Problem creating ouput arrays (IERR = ";
} // namespace axisconv

namespace deglitch {
inline constexpr char usage[] = "Five inputs (x, y, e, options, values) required.";
inline constexpr auto& outputs = gridcopy::outputs;
inline constexpr char all_removed[] = "All data removed by UNSPIKE (IERR = ";
inline constexpr char options[] = "Options must combine to a selector from 0 to 15.";
} // namespace deglitch

} // namespace tofspec::texts
