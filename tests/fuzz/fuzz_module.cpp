// libFuzzer target for one module (TOFSPEC_FUZZ_MODULE): every input of bytes is
// a call; a broken rule aborts with the call described, and the sanitizers
// report any read, write or leak outside the arrays. Each call whose y and e
// are columns is also made a matrix of three spectra (y, y reversed, 2y + 1),
// which must give, column by column, the three calls of one spectrum.

#include "../../host/host_texts.h"
#include "decode.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

const testhost::ModuleTexts& texts() {
  static const testhost::ModuleTexts m =
      testhost::module_texts(TOFSPEC_MODULE_TABLE, TOFSPEC_FUZZ_MODULE);
  return m;
}

bool real_double(const mxArray* a) {
  return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

bool real_column(const mxArray* a) {
  return real_double(a) && mxGetN(a) == 1;
}

std::string spectrum_prefix(std::size_t j) {
  return std::string(tofspec::texts::frame::spectrum) + std::to_string(j + 1) +
         tofspec::texts::frame::spectrum_end;
}

// Spectrum j's own part of input k of a matrix call of m spectra: its column of
// an abscissa given per spectrum (NaN rows at its end cut, unless it holds
// nothing else), its element of a parameter given per spectrum; else the input.
// cut: the rows the first abscissa's padding takes from y and e.
std::optional<testhost::Array> own_part(const mxArray* a, int k, std::size_t m,
                                        std::size_t j, std::size_t& cut) {
  const testhost::ModuleTexts& t = texts();
  if (!real_double(a))
    return std::nullopt;
  // A 1-by-m abscissa is a row, which every call refuses alike.
  if (t.is_abscissa(k) && mxGetN(a) == m && mxGetM(a) != 1) {
    const std::size_t rows = mxGetM(a);
    const std::vector<double> v = testhost::values(a);
    std::vector<double> column(v.begin() + static_cast<std::ptrdiff_t>(j * rows),
                               v.begin() + static_cast<std::ptrdiff_t>((j + 1) * rows));
    std::size_t nan_rows = 0;
    while (nan_rows < rows && std::isnan(column[rows - 1 - nan_rows]))
      ++nan_rows;
    if (nan_rows == rows)
      nan_rows = 0;
    column.resize(rows - nan_rows);
    if (k == t.abscissae.front())
      cut = nan_rows;
    return testhost::column(column);
  }
  if (t.is_parameter(k) && mxGetNumberOfElements(a) == m)
    return testhost::column({testhost::values(a)[j]});
  return std::nullopt;
}

// A call whose y and e are columns, made a matrix of three spectra (y, y
// reversed, 2y + 1), against each spectrum called alone with its own parts of
// the inputs: column by column the same results, or the same failure of the
// lowest failing spectrum. A call that is not column by column (a y of one row,
// which three make a 1-by-3 row) must end as the rule for it says.
std::string check_matrix(const fuzzing::Call& call) {
  if (call.inputs.size() < 3)
    return {};
  const mxArray* y = call.inputs[1].get();
  const mxArray* e = call.inputs[2].get();
  if (!real_column(y) || !real_column(e) || mxGetM(y) != mxGetM(e))
    return {};
  constexpr std::size_t m = 3;
  const std::size_t n = mxGetM(y);
  const std::vector<double> yv = testhost::values(y), ev = testhost::values(e);
  std::vector<std::vector<double>> ys(m), es(m);
  for (std::size_t i = 0; i < n; ++i) {
    ys[0].push_back(yv[i]);
    ys[1].push_back(yv[n - 1 - i]);
    ys[2].push_back(2 * yv[i] + 1);
    es[0].push_back(ev[i]);
    es[1].push_back(ev[n - 1 - i]);
    es[2].push_back(ev[i]);
  }
  std::vector<double> all_y, all_e;
  for (std::size_t j = 0; j < m; ++j) {
    all_y.insert(all_y.end(), ys[j].begin(), ys[j].end());
    all_e.insert(all_e.end(), es[j].begin(), es[j].end());
  }
  std::vector<const mxArray*> inputs = call.pointers();
  const testhost::Array Y = testhost::make(testhost::Kind::real_double, n, m, all_y);
  const testhost::Array E = testhost::make(testhost::Kind::real_double, n, m, all_e);
  inputs[1] = Y.get();
  inputs[2] = E.get();
  const testhost::Result batched = testhost::call(mexFunction, call.nlhs, inputs);
  if (!batched.findings.empty())
    return "matrix: " + batched.findings.front();

  std::vector<testhost::Result> singles;
  for (std::size_t j = 0; j < m; ++j) {
    std::vector<const mxArray*> own = call.pointers();
    std::vector<testhost::Array> parts;
    std::size_t cut = 0;
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (k == 1 || k == 2)
        continue;
      if (auto part = own_part(own[k], static_cast<int>(k + 1), m, j, cut)) {
        own[k] = part->get();
        parts.push_back(std::move(*part));
      }
    }
    const auto rows = static_cast<std::ptrdiff_t>(n - std::min(cut, n));
    const testhost::Array yj = testhost::column({ys[j].begin(), ys[j].begin() + rows});
    const testhost::Array ej = testhost::column({es[j].begin(), es[j].begin() + rows});
    own[1] = yj.get();
    own[2] = ej.get();
    singles.push_back(testhost::call(mexFunction, call.nlhs, own));
  }

  const std::string not_matched = "tofspec:" TOFSPEC_FUZZ_MODULE ":notMatched";
  if (n == 1) {
    // Three spectra of one row each are a 1-by-3 y, which reads as a row: the
    // call ends there, unless a check before y's ends it as it ends one spectrum.
    const testhost::Result& s = singles.front();
    const std::string why = s.identifier.substr(s.identifier.rfind(':') + 1);
    const bool before_y =
        s.raised && (why == "nargin" || why == "nargout" || why == "notNumeric" ||
                     why == "notChar" || why == "notDouble" || why == "tooManyRows" ||
                     (why == "notColumn" && s.text.rfind("Input #1 ", 0) == 0));
    const std::string row = "Input #2 must be a column vector (it is 1-by-3): pass y(:).";
    if (batched.raised && batched.text == (before_y ? s.text : row))
      return {};
    return "matrix: a 1-by-3 y ends with \"" + batched.text + "\" where one spectrum " +
           (s.raised ? "ends with \"" + s.text + "\"" : "returns");
  }

  // Memory is no rule: a spectrum whose outputs the host could not give alone
  // may pass in a matrix that fails anyway and makes none, and three spectra
  // need three times the memory of one.
  const auto out_of_memory = [](const testhost::Result& r) {
    return r.host_fault || r.text == tofspec::texts::frame::out_of_memory;
  };
  std::size_t failing = m;
  bool short_of_memory = false;
  for (std::size_t j = 0; j < m && failing == m; ++j) {
    if (singles[j].raised && out_of_memory(singles[j]))
      short_of_memory = true;
    else if (singles[j].raised)
      failing = j;
  }
  if (failing < m) {
    const testhost::Result& s = singles[failing];
    // The call's own checks end it before any spectrum; a length that a
    // single spectrum reads in part, a matrix must have exactly.
    if (batched.raised &&
        (batched.identifier == not_matched || out_of_memory(batched) ||
         ((batched.text == s.text || batched.text == spectrum_prefix(failing) + s.text) &&
          batched.identifier == s.identifier)))
      return {};
    return "matrix: spectrum " + std::to_string(failing + 1) + " fails alone with \"" +
           s.text + "\", the matrix with \"" + batched.text + "\"";
  }
  if (short_of_memory && !batched.raised)
    return {};
  if (batched.raised)
    return batched.identifier == not_matched || out_of_memory(batched)
               ? std::string()
               : "matrix: fails with \"" + batched.text + "\" where no spectrum does";
  for (std::size_t slot = 0; slot < batched.outputs.size(); ++slot) {
    const mxArray* out = batched.outputs[slot].get();
    const std::size_t rows = mxGetN(out) == 1 ? mxGetNumberOfElements(out) : mxGetM(out);
    const std::vector<double> got = testhost::values(out);
    for (std::size_t j = 0; j < m; ++j) {
      const std::vector<double> want = testhost::values(singles[j].outputs[slot].get());
      const bool row = mxGetM(out) == 1 && mxGetN(out) == m;
      const std::size_t base = row ? j : (mxGetN(out) == 1 ? 0 : j * rows);
      if (want.size() > (row ? 1 : rows))
        return "matrix: output " + std::to_string(slot + 1) + " too short";
      for (std::size_t i = 0; i < (row ? 1 : rows); ++i) {
        const double w =
            i < want.size() ? want[i] : std::numeric_limits<double>::quiet_NaN();
        const double g = got[base + i];
        if (std::memcmp(&g, &w, sizeof g) != 0 && !(i >= want.size() && g != g))
          return "matrix: output " + std::to_string(slot + 1) + ", spectrum " +
                 std::to_string(j + 1) + ", row " + std::to_string(i + 1) + " differs";
      }
    }
  }
  return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Outputs beyond this end the call with "Out of memory.", as a host would. While
  // fuzzing the limit is small, so that a descriptor asking for millions of
  // boundaries costs no more than any other call; the replay runs give the large
  // counts kept as seeds room for their whole path.
  testhost::set_allocation_limit(TOFSPEC_FUZZ_ALLOCATION_LIMIT);
  texts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::Call call = fuzzing::decode({data, size}, texts());
  // A sanitizer's report stops the run before any description: ask for one
  // first when a finding is run again.
  static const bool describe = std::getenv("TOFSPEC_FUZZ_DESCRIBE") != nullptr;
  if (describe)
    std::fprintf(stderr, "%s", call.describe().c_str());
  std::string broken = fuzzing::check_call(mexFunction, texts(), call);
  if (broken.empty())
    broken = check_matrix(call);
  if (!broken.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", TOFSPEC_FUZZ_MODULE, broken.c_str(),
                 call.describe().c_str());
    std::abort();
  }
  return 0;
}
