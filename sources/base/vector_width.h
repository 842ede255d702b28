#pragma once
// The vector width the hot loops run at, chosen once per process: the widest the
// processor and its operating system both support, narrowed by the environment
// variable TOFSPEC_VECTOR_WIDTH (baseline, avx2 or avx512). A request the
// processor cannot run, or a word that names no width, is refused rather than
// obeyed or ignored: the modules then end every call with an error that says so,
// and the loops run at the baseline width.
//
// A hot loop is written once, as a body the compiler inlines, and run through
// dispatch(), which calls one copy of it per width:
//   dispatch([&] { return loop_body(x, y, n); });

#include "base/portability.h"

#include <string_view>

namespace tofspec {

enum class VectorWidth { baseline, avx2, avx512 };

// "baseline", "avx2" or "avx512", as TOFSPEC_VECTOR_WIDTH spells them.
std::string_view vector_width_name(VectorWidth width);

// The widest width this processor and its operating system run, and that this
// build has code for.
VectorWidth processor_vector_width();

// Whether the processor has FMA and AVX2 and its operating system saves their
// registers: where glibc runs its fused copies of exp and log (base/glibc_copies.h).
bool processor_has_fma();

// What a request makes of a processor's width: the requested width when it names
// one the processor has (no request, null or empty, keeps the processor's), else refused.
struct VectorWidthPick {
  VectorWidth width;
  bool refused;
};
VectorWidthPick pick_vector_width(VectorWidth processor, const char* request);

// The width the loops run at now.
VectorWidth vector_width();

// Whether TOFSPEC_VECTOR_WIDTH was refused, and the text it held (empty when
// unset).
bool vector_width_refused();
std::string_view vector_width_request();

// Tests: runs the loops at width from now on. Only narrows what the process
// picked (processor and environment variable); a wider width is refused with
// false and changes nothing.
bool use_vector_width(VectorWidth width);

namespace widths {

template <class Body>
TOFSPEC_TARGET_BASELINE decltype(auto) at_baseline(const Body& body) {
  return body();
}
#if TOFSPEC_WIDTH_TARGETS
template <class Body> TOFSPEC_TARGET_AVX2 decltype(auto) at_avx2(const Body& body) {
  return body();
}
template <class Body> TOFSPEC_TARGET_AVX512 decltype(auto) at_avx512(const Body& body) {
  return body();
}
#endif

} // namespace widths

// Runs body() compiled for the width the loops run at. body and everything it
// calls that the compiler can see is inlined into each copy.
template <class Body> decltype(auto) dispatch(const Body& body) {
#if TOFSPEC_WIDTH_TARGETS
  switch (vector_width()) {
  case VectorWidth::avx512:
    return widths::at_avx512(body);
  case VectorWidth::avx2:
    return widths::at_avx2(body);
  case VectorWidth::baseline:
    break;
  }
#endif
  return widths::at_baseline(body);
}

} // namespace tofspec
