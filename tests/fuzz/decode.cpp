#include "decode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <sstream>

namespace fuzzing {

namespace {

using testhost::Kind;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Values that break arithmetic or index computations; other bytes give ordinary
// numbers from -24 to 31.75.
constexpr std::array<double, 32> special = {0,
                                            1,
                                            -1,
                                            0.5,
                                            2,
                                            3,
                                            10,
                                            100,
                                            -5,
                                            1e-3,
                                            1e3,
                                            nan,
                                            inf,
                                            -inf,
                                            1.7976931348623157e308,
                                            -1.7976931348623157e308,
                                            4.9406564584124654e-324,
                                            2.2250738585072014e-308,
                                            1e-300,
                                            1e300,
                                            -0.0,
                                            0.1,
                                            1e6,
                                            -1e6,
                                            2147483647.0,
                                            2147483648.0,
                                            -2147483649.0,
                                            15,
                                            16,
                                            4,
                                            0.25,
                                            1e-10};

class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  double value() {
    const std::uint8_t b = byte();
    return b < special.size() ? special[b] : (b - 128) / 4.0;
  }
  double raw() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits = (bits << 8) | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::vector<double> values_for(Reader& in, std::size_t count) {
  std::vector<double> v(count);
  const std::uint8_t mode = in.byte() % 6;
  if (mode <= 1) {
    // Ascending from a start, by steps that are mostly positive; some are 0 or
    // negative, so that unsorted and repeated values turn up too.
    double x = in.value();
    for (double& d : v) {
      d = x;
      const std::uint8_t s = in.byte();
      x += s < 200 ? (s + 1) / 16.0 : special[s % special.size()];
    }
  } else if (mode == 2) {
    for (double& d : v)
      d = in.value();
  } else if (mode == 3) {
    std::fill(v.begin(), v.end(), in.value());
  } else if (mode == 4) {
    for (double& d : v)
      d = in.raw();
  } else {
    // Small whole numbers, as flags and options are.
    for (double& d : v)
      d = static_cast<double>(in.byte() % 20) - 2;
  }
  return v;
}

testhost::Array input(Reader& in, const testhost::ModuleTexts& m, int k,
                      std::size_t length, bool plain) {
  const std::uint8_t k_byte = in.byte();
  const bool text_position = m.is_char_input(k);
  Kind kind = text_position ? Kind::text : Kind::real_double;
  if (k_byte >= 176 && !plain)
    kind = static_cast<Kind>((k_byte - 176) % testhost::kind_count);

  if (kind == Kind::text && !m.words.empty() && in.byte() % 4 != 0) {
    const std::string& word = m.words[in.byte() % m.words.size()];
    return testhost::text(word);
  }
  // Instrument parameters and the like: one of the module's listed values, so
  // that plain calls get past the checks and compute.
  if (const std::vector<double>& listed = m.plain_values(k); plain && !listed.empty()) {
    const double v[] = {listed[in.byte() % listed.size()]};
    return testhost::make(kind, 1, 1, v);
  }

  std::size_t rows = length, cols = 1;
  const std::uint8_t shape = in.byte();
  // One value per bin: as many as the boundaries of input 1 give.
  if (plain && m.is_bin_input(k) && length > 0)
    rows = length - 1;
  switch (plain ? shape % 5 : shape % 10) {
  case 3:
    rows += 1;
    break;
  case 4:
    rows = 1;
    break;
  case 5:
    rows = in.byte() % 64;
    break;
  case 6:
    rows = 1;
    cols = std::max<std::size_t>(length, 2);
    break;
  case 7:
    cols = 2 + in.byte() % 3;
    break;
  case 8:
    rows = 0;
    cols = 0;
    break;
  case 9: {
    const std::uint8_t b = in.byte();
    rows = b & 1 ? 0 : b % 5;
    cols = b & 1 ? b % 5 : 0;
    break;
  }
  default:
    break;
  }
  if (kind == Kind::text && rows > 1) {
    // Character inputs come as rows of text.
    cols = rows;
    rows = 1;
  }
  const std::vector<double> v = values_for(in, rows * cols);
  return testhost::make(kind, rows, cols, v);
}

std::string bits_of(const testhost::Result& r) {
  std::string out;
  for (const auto& a : r.outputs) {
    const std::vector<double> v = testhost::values(a.get());
    out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(double));
    out += '|';
  }
  return out;
}

} // namespace

std::vector<const mxArray*> Call::pointers() const {
  std::vector<const mxArray*> out;
  for (const auto& a : inputs)
    out.push_back(a.get());
  return out;
}

std::string Call::describe() const {
  std::ostringstream out;
  out << "nlhs " << nlhs << ", nrhs " << inputs.size() << "\n";
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const mxArray* a = inputs[k].get();
    out << "  input " << k + 1 << ": " << mxGetM(a) << "x" << mxGetN(a)
        << (mxIsComplex(a) ? " complex" : "") << (mxIsSparse(a) ? " sparse" : "")
        << " class " << static_cast<int>(mxGetClassID(a));
    if (mxIsDouble(a) && !mxIsSparse(a)) {
      const std::vector<double> v = testhost::values(a);
      out << " [";
      for (std::size_t i = 0; i < std::min<std::size_t>(v.size(), 8); ++i)
        out << (i ? " " : "") << v[i];
      out << (v.size() > 8 ? " ...]" : "]");
    }
    out << "\n";
  }
  return out.str();
}

Call decode(std::span<const std::uint8_t> bytes, const testhost::ModuleTexts& m,
            bool plain) {
  Reader in(bytes);
  Call c;
  const std::uint8_t counts_in = in.byte(), counts_out = in.byte();
  const int nrhs = counts_in < 192 && m.inputs >= 0 ? m.inputs : counts_in % 13;
  c.nlhs = counts_out < 192 && m.outputs >= 0 ? m.outputs : counts_out % 5;
  const std::size_t length = in.byte() % 40;
  for (int k = 1; k <= nrhs; ++k)
    c.inputs.push_back(input(in, m, k, length, plain));
  return c;
}

bool same_result(const testhost::Result& a, const testhost::Result& b) {
  if (a.raised != b.raised || a.text != b.text || a.identifier != b.identifier ||
      a.printed != b.printed || a.outputs.size() != b.outputs.size())
    return false;
  for (std::size_t k = 0; k < a.outputs.size(); ++k)
    if (mxGetM(a.outputs[k].get()) != mxGetM(b.outputs[k].get()))
      return false;
  return bits_of(a) == bits_of(b);
}

std::string check_call(testhost::MexFunction fn, const testhost::ModuleTexts& m,
                       const Call& call, testhost::Result* first) {
  const std::vector<const mxArray*> inputs = call.pointers();
  testhost::Result r = testhost::call(fn, call.nlhs, inputs);
  std::string broken;
  if (!r.findings.empty()) {
    broken = r.findings.front();
  } else if (r.raised) {
    const int nrhs = static_cast<int>(inputs.size());
    broken = testhost::unknown_text(m, r.text, nrhs);
    if (broken.empty())
      broken = testhost::unknown_identifier(m, r.identifier);
    if (!broken.empty())
      broken += ": \"" + r.text + "\" (" + r.identifier + ")";
  } else if (m.inputs >= 0 &&
             (static_cast<int>(inputs.size()) != m.inputs || call.nlhs != m.outputs)) {
    broken = "returned normally with counts the module refuses";
  }
  if (broken.empty() && !r.printed.empty() && r.printed.back() != '\n')
    broken = "printed text does not end with a line break";
  if (broken.empty()) {
    const testhost::Result again = testhost::call(fn, call.nlhs, inputs);
    if (!again.findings.empty())
      broken = "second call: " + again.findings.front();
    else if (!same_result(r, again))
      broken = "a second call of the same inputs gave another result";
  }
  if (first != nullptr)
    *first = std::move(r);
  return broken;
}

} // namespace fuzzing
