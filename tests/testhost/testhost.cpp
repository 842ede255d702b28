#include "testhost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Every array holds exactly its elements in blocks of their own, so that a read
// or write one past the end lands in a sanitizer's red zone.
struct mxArray_tag {
  static constexpr std::uint32_t alive = 0x7e57a11e;
  std::uint32_t magic = alive;
  mxClassID id = mxDOUBLE_CLASS;
  bool complex = false;
  bool sparse = false;
  mwSize dims[2] = {0, 0};
  std::size_t element_size = sizeof(double);
  std::size_t stored = 0; // elements in real (non-zeros for a sparse array)
  std::unique_ptr<std::byte[]> real;
  std::unique_ptr<std::byte[]> imag;
  std::unique_ptr<mwIndex[]> ir, jc;
  std::vector<mxArray*> cells;
  // MATLAB's string class: the texts in UTF-8, an empty optional for missing.
  bool string_class = false;
  std::vector<std::optional<std::string>> strings;
  // Set when made inside a call: such an array belongs to that call.
  bool made_in_call = false;
  bool handed_over = false;
};

namespace testhost {

namespace {

std::atomic<std::int64_t> live{0};
std::atomic<StringCopy> string_copy{StringCopy::whole_or_nothing};
std::atomic<std::size_t> allocation_limit{std::size_t{1} << 30};
std::atomic<AllocationFailure> allocation_failure{AllocationFailure::bad_alloc};
std::atomic<CallFailure> call_failure{CallFailure::none};
std::atomic<int> host_threads{64};
std::atomic<std::int64_t> interrupt_countdown{0};
std::atomic<std::int64_t> questions{0};

// One call in progress on this thread.
struct CallContext {
  bool active = false;
  std::vector<mxArray*> made;
  std::vector<void*> blocks;
  std::string console;
  std::vector<std::string> findings;
};
// The host's functions belong to the thread that called mexFunction. A thread
// that never called a module (one a module started) calling them while some
// call is under way is counted, and the call reports it.
std::atomic<int> calls_active{0};
std::atomic<std::int64_t> off_thread_uses{0};
thread_local bool calling_thread = false;

#if defined(__MINGW32__)
// MinGW-w64's emulated thread-local storage can free a thread's variables before
// their destructors run at thread exit: there each thread's context lives on to
// the end of the process instead.
thread_local CallContext& context = *new CallContext;
#else
thread_local CallContext context;
#endif

void on_calling_thread() {
  if (!calling_thread && calls_active.load() > 0)
    ++off_thread_uses;
}

const mxArray* checked(const mxArray* a, const char* operation) {
  on_calling_thread();
  if (a == nullptr || a->magic != mxArray_tag::alive) {
    std::fprintf(stderr, "testhost: %s on %s\n", operation,
                 a == nullptr ? "a null array" : "something that is not a live array");
    std::abort();
  }
  return a;
}

std::size_t class_size(mxClassID id) {
  switch (id) {
  case mxCHAR_CLASS:
    return sizeof(mxChar);
  case mxLOGICAL_CLASS:
  case mxINT8_CLASS:
  case mxUINT8_CLASS:
    return 1;
  case mxINT16_CLASS:
  case mxUINT16_CLASS:
    return 2;
  case mxSINGLE_CLASS:
  case mxINT32_CLASS:
  case mxUINT32_CLASS:
    return 4;
  case mxDOUBLE_CLASS:
  case mxINT64_CLASS:
  case mxUINT64_CLASS:
    return 8;
  default:
    return sizeof(mxArray*);
  }
}

[[noreturn]] void out_of_memory(std::size_t count, std::size_t size) {
  if (allocation_failure.load() == AllocationFailure::host_fault)
    throw HostFault("failed to allocate " + std::to_string(count) + " elements of " +
                    std::to_string(size) + " bytes");
  throw std::bad_alloc();
}

std::size_t elements(mwSize m, mwSize n) {
  if (n != 0 && m > std::numeric_limits<std::size_t>::max() / n)
    throw std::bad_alloc();
  return m * n;
}

std::unique_ptr<std::byte[]> block(std::size_t count, std::size_t size) {
  if (size != 0 && count > allocation_limit.load() / size)
    out_of_memory(count, size);
  return std::unique_ptr<std::byte[]>(new std::byte[count * size]);
}

mxArray* new_array(mxClassID id, mwSize m, mwSize n, bool complex) {
  on_calling_thread();
  auto a = std::make_unique<mxArray>();
  a->id = id;
  a->complex = complex;
  a->dims[0] = m;
  a->dims[1] = n;
  a->element_size = class_size(id);
  a->stored = elements(m, n);
  if (id != mxCELL_CLASS && id != mxSTRUCT_CLASS) {
    a->real = block(a->stored, a->element_size);
    if (complex)
      a->imag = block(a->stored, a->element_size);
  } else {
    a->real = block(0, 1);
  }
  if (context.active) {
    a->made_in_call = true;
    context.made.push_back(a.get());
  }
  ++live;
  return a.release();
}

void zero(mxArray* a) {
  if (a->real)
    std::memset(a->real.get(), 0, a->stored * a->element_size);
  if (a->imag)
    std::memset(a->imag.get(), 0, a->stored * a->element_size);
}

// A signalling-NaN pattern, so that an output element nobody wrote is not 0; it
// changes from call to call, so that two calls of the same inputs differ then.
void poison(mxArray* a) {
  thread_local std::uint64_t calls = 0;
  const std::uint64_t pattern = 0x7ff4dead00000000ULL | (++calls & 0xffffffffULL);
  if (a->element_size == sizeof(pattern))
    for (std::size_t i = 0; i < a->stored; ++i)
      std::memcpy(a->real.get() + i * sizeof(pattern), &pattern, sizeof(pattern));
  else if (a->real)
    std::memset(a->real.get(), static_cast<int>(0xa0 | (calls & 0xf)),
                a->stored * a->element_size);
}

template <class T> void store(mxArray* a, std::size_t i, double v) {
  T t;
  if constexpr (std::is_integral_v<T>)
    t = std::isfinite(v) ? static_cast<T>(std::clamp(v, -2147483648.0, 2147483647.0))
                         : T{};
  else if (std::fabs(v) > std::numeric_limits<T>::max())
    t = std::copysign(std::numeric_limits<T>::infinity(), static_cast<T>(v > 0 ? 1 : -1));
  else
    t = static_cast<T>(v);
  std::memcpy(a->real.get() + i * sizeof(T), &t, sizeof(T));
}

void free_array(mxArray* a) {
  for (mxArray* c : a->cells)
    free_array(c);
  a->magic = 0;
  --live;
  delete a;
}

// Everything that makes an input what it is, copied.
struct Snapshot {
  mxClassID id;
  bool complex, sparse;
  mwSize m, n;
  std::vector<std::byte> real, imag;
  std::vector<mwIndex> ir, jc;
  std::vector<Snapshot> cells;
  bool string_class;
  std::vector<std::optional<std::string>> strings;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const mxArray* a) {
  Snapshot s{a->id, a->complex, a->sparse, a->dims[0], a->dims[1],      {},
             {},    {},         {},        {},         a->string_class, a->strings};
  const std::size_t bytes = a->stored * a->element_size;
  if (a->real && a->id != mxCELL_CLASS && a->id != mxSTRUCT_CLASS)
    s.real.assign(a->real.get(), a->real.get() + bytes);
  if (a->imag)
    s.imag.assign(a->imag.get(), a->imag.get() + bytes);
  if (a->sparse) {
    s.ir.assign(a->ir.get(), a->ir.get() + a->stored);
    s.jc.assign(a->jc.get(), a->jc.get() + a->dims[1] + 1);
  }
  for (const mxArray* c : a->cells)
    s.cells.push_back(snapshot(c));
  return s;
}

// Characters as the host stores them: UTF-8 bytes, or UTF-16 units in the wide
// variant (invalid UTF-8 gives U+FFFD there).
std::basic_string<mxChar> units_of(std::string_view utf8) {
  if constexpr (sizeof(mxChar) == 1) {
    return std::basic_string<mxChar>(utf8.begin(), utf8.end());
  } else {
    std::basic_string<mxChar> out;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      const int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
      char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
      bool valid = (lead < 0x80 || lead >= 0xc2) && lead < 0xf5 &&
                   i + static_cast<std::size_t>(extra) < utf8.size();
      for (int j = 1; valid && j <= extra; ++j) {
        const auto next =
            static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(j)]);
        valid = (next & 0xc0) == 0x80;
        c = (c << 6) | (next & 0x3f);
      }
      i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
      if (!valid)
        c = 0xfffd;
      if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<mxChar>(0xd800 + (c >> 10));
        out += static_cast<mxChar>(0xdc00 + (c & 0x3ff));
      } else {
        out += static_cast<mxChar>(c);
      }
    }
    return out;
  }
}

// The multibyte text of stored characters, as a host's mxGetString gives it.
std::string utf8_of(const mxChar* units, std::size_t n) {
  if constexpr (sizeof(mxChar) == 1) {
    return std::string(units, units + n);
  } else {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
      char32_t c = units[i];
      const char32_t next = i + 1 < n ? units[i + 1] : 0;
      if (c >= 0xd800 && c < 0xdc00 && next >= 0xdc00 && next < 0xe000) {
        c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
        ++i;
      }
      const auto byte = [&](char32_t b) { out += static_cast<char>(b); };
      if (c < 0x80) {
        byte(c);
      } else if (c < 0x800) {
        byte(0xc0 | (c >> 6));
        byte(0x80 | (c & 0x3f));
      } else if (c < 0x10000) {
        byte(0xe0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3f));
        byte(0x80 | (c & 0x3f));
      } else {
        byte(0xf0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3f));
        byte(0x80 | ((c >> 6) & 0x3f));
        byte(0x80 | (c & 0x3f));
      }
    }
    return out;
  }
}

mxChar* chars_of(mxArray* a) {
  return reinterpret_cast<mxChar*>(a->real.get());
}

std::string formatted(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

} // namespace

const char* kind_name(Kind kind) {
  static const char* const names[kind_count] = {"double",  "single", "int32",
                                                "logical", "char",   "complex",
                                                "sparse",  "cell",   "struct"};
  return names[static_cast<int>(kind)];
}

Array make(Kind kind, std::size_t m, std::size_t n, std::span<const double> values) {
  const auto value = [&](std::size_t i) {
    return values.empty() ? 0.0 : values[i % values.size()];
  };
  const std::size_t count = elements(m, n);
  mxArray* a = nullptr;
  switch (kind) {
  case Kind::real_double:
  case Kind::complex_double:
    a = new_array(mxDOUBLE_CLASS, m, n, kind == Kind::complex_double);
    for (std::size_t i = 0; i < count; ++i) {
      store<double>(a, i, value(i));
      if (a->imag) {
        const double im = value(i + 1);
        std::memcpy(a->imag.get() + i * sizeof(double), &im, sizeof(double));
      }
    }
    break;
  case Kind::single:
    a = new_array(mxSINGLE_CLASS, m, n, false);
    for (std::size_t i = 0; i < count; ++i)
      store<float>(a, i, value(i));
    break;
  case Kind::int32:
    a = new_array(mxINT32_CLASS, m, n, false);
    for (std::size_t i = 0; i < count; ++i)
      store<std::int32_t>(a, i, value(i));
    break;
  case Kind::logical:
    a = new_array(mxLOGICAL_CLASS, m, n, false);
    for (std::size_t i = 0; i < count; ++i)
      a->real[i] = std::byte{value(i) != 0};
    break;
  case Kind::text:
    a = new_array(mxCHAR_CLASS, m, n, false);
    for (std::size_t i = 0; i < count; ++i) {
      const double v = value(i);
      const int c =
          std::isfinite(v) ? static_cast<int>(std::fmod(std::fabs(v), 128.0)) : 'x';
      chars_of(a)[i] = static_cast<mxChar>(c);
    }
    break;
  case Kind::sparse_double: {
    std::vector<double> nonzero;
    std::vector<mwIndex> rows, starts{0};
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t i = 0; i < m; ++i)
        if (const double v = value(j * m + i); v != 0) {
          nonzero.push_back(v);
          rows.push_back(i);
        }
      starts.push_back(rows.size());
    }
    a = new_array(mxDOUBLE_CLASS, 0, 0, false);
    a->sparse = true;
    a->dims[0] = m;
    a->dims[1] = n;
    // As in the hosts, room for at least one non-zero.
    a->stored = std::max<std::size_t>(nonzero.size(), 1);
    a->real = block(a->stored, sizeof(double));
    zero(a);
    std::copy(nonzero.begin(), nonzero.end(), reinterpret_cast<double*>(a->real.get()));
    a->ir.reset(new mwIndex[a->stored]());
    std::copy(rows.begin(), rows.end(), a->ir.get());
    a->jc.reset(new mwIndex[n + 1]);
    std::copy(starts.begin(), starts.end(), a->jc.get());
    break;
  }
  case Kind::cell:
    a = new_array(mxCELL_CLASS, m, n, false);
    for (std::size_t i = 0; i < count; ++i) {
      const double v = value(i);
      a->cells.push_back(make(Kind::real_double, 1, 1, std::span(&v, 1)).release());
    }
    break;
  case Kind::structure:
    a = new_array(mxSTRUCT_CLASS, m, n, false);
    break;
  }
  return Array(a);
}

Array column(std::vector<double> v) {
  return make(Kind::real_double, v.size(), 1, v);
}

Array text(std::string_view characters) {
  const std::basic_string<mxChar> units = units_of(characters);
  Array a(new_array(mxCHAR_CLASS, units.empty() ? 0 : 1, units.size(), false));
  std::copy(units.begin(), units.end(), chars_of(a.get()));
  return a;
}

Array strings(std::size_t m, std::size_t n,
              const std::vector<std::optional<std::string>>& texts) {
  if (texts.size() != elements(m, n)) {
    std::fprintf(stderr, "testhost: strings of %zu-by-%zu given %zu texts\n", m, n,
                 texts.size());
    std::abort();
  }
  Array a(new_array(mxUNKNOWN_CLASS, m, n, false));
  a->string_class = true;
  a->strings = texts;
  return a;
}

std::vector<double> values(const mxArray* a) {
  checked(a, "values");
  std::vector<double> out(a->stored);
  if (a->id == mxDOUBLE_CLASS && !a->sparse && !out.empty())
    std::memcpy(out.data(), a->real.get(), out.size() * sizeof(double));
  return out;
}

void set_string_copy(StringCopy mode) {
  string_copy = mode;
}
void set_allocation_limit(std::size_t bytes) {
  allocation_limit = bytes;
}
void set_allocation_failure(AllocationFailure failure) {
  allocation_failure = failure;
}
void set_call_failure(CallFailure failure) {
  call_failure = failure;
}

void set_host_threads(int n) {
  host_threads = n;
}
void set_interrupt_after(std::int64_t n) {
  interrupt_countdown = n;
}
std::int64_t interrupt_questions() {
  return questions.load();
}
std::int64_t live_arrays() {
  return live.load();
}

Result call(MexFunction fn, int nlhs, std::span<const mxArray* const> inputs) {
  calling_thread = true;
  Result r;
  std::vector<Snapshot> before;
  for (const mxArray* a : inputs)
    before.push_back(snapshot(checked(a, "call")));
  const auto slots = static_cast<std::size_t>(std::max(nlhs, 1));
  // Exactly as many slots as the host gives, so a write past them is a report.
  std::unique_ptr<mxArray*[]> plhs(new mxArray*[slots]());
  std::unique_ptr<const mxArray*[]> prhs(new const mxArray*[inputs.size()]);
  std::copy(inputs.begin(), inputs.end(), prhs.get());

  context = CallContext{};
  context.active = true;
  ++calls_active;
  const std::int64_t off_thread_before = off_thread_uses.load();
  try {
    fn(nlhs, plhs.get(), static_cast<int>(inputs.size()), prhs.get());
  } catch (HostError& e) {
    r.raised = true;
    r.identifier = std::move(e.identifier);
    r.text = std::move(e.text);
  } catch (const HostFault& e) {
    r.raised = true;
    r.host_fault = true;
    r.text = e.what();
  } catch (const std::exception& e) {
    r.raised = true;
    context.findings.push_back(std::string("an exception left mexFunction: ") + e.what());
  } catch (...) {
    r.raised = true;
    context.findings.push_back("an exception left mexFunction");
  }
  --calls_active;
  CallContext done = std::move(context);
  context = CallContext{};
  if (off_thread_uses.load() != off_thread_before)
    done.findings.push_back("a host function was called off the thread of the call");
  r.printed = std::move(done.console);
  r.findings = std::move(done.findings);

  for (std::size_t k = 0; k < inputs.size(); ++k)
    if (!(snapshot(inputs[k]) == before[k]))
      r.findings.push_back("input " + std::to_string(k + 1) + " changed");

  const auto made_here = [&](const mxArray* a) {
    return std::find(done.made.begin(), done.made.end(), a) != done.made.end();
  };
  if (!r.raised) {
    for (std::size_t k = 0; k < slots; ++k) {
      mxArray* a = plhs[k];
      if (a == nullptr) {
        if (static_cast<int>(k) < nlhs)
          r.findings.push_back("output " + std::to_string(k + 1) + " not created");
        continue;
      }
      if (!made_here(a) || a->handed_over) {
        r.findings.push_back("output " + std::to_string(k + 1) + " is not a new array");
        continue;
      }
      a->handed_over = true;
      a->made_in_call = false;
      r.outputs.emplace_back(a);
      // A matrix of spectra gives one column per spectrum.
      if (a->id != mxDOUBLE_CLASS || a->complex || a->sparse)
        r.findings.push_back("output " + std::to_string(k + 1) +
                             " is not a real double array");
    }
  }
  // What was not handed over: the host drops it after an error; after a normal
  // return the module should have released it.
  for (mxArray* a : done.made) {
    if (a->handed_over)
      continue;
    if (!r.raised)
      r.findings.push_back("an array was made but neither returned nor released");
    free_array(a);
  }
  if (!r.raised && !done.blocks.empty())
    r.findings.push_back("memory from mxMalloc was not released");
  for (void* p : done.blocks)
    std::free(p);
  return r;
}

} // namespace testhost

using testhost::context;

extern "C" {

bool mxIsNumeric(const mxArray* a) {
  switch (testhost::checked(a, "mxIsNumeric")->id) {
  case mxDOUBLE_CLASS:
  case mxSINGLE_CLASS:
  case mxINT8_CLASS:
  case mxUINT8_CLASS:
  case mxINT16_CLASS:
  case mxUINT16_CLASS:
  case mxINT32_CLASS:
  case mxUINT32_CLASS:
  case mxINT64_CLASS:
  case mxUINT64_CLASS:
    return true;
  default:
    return false;
  }
}
bool mxIsChar(const mxArray* a) {
  return testhost::checked(a, "mxIsChar")->id == mxCHAR_CLASS;
}
bool mxIsDouble(const mxArray* a) {
  return testhost::checked(a, "mxIsDouble")->id == mxDOUBLE_CLASS;
}
bool mxIsSingle(const mxArray* a) {
  return testhost::checked(a, "mxIsSingle")->id == mxSINGLE_CLASS;
}
bool mxIsInt32(const mxArray* a) {
  return testhost::checked(a, "mxIsInt32")->id == mxINT32_CLASS;
}
bool mxIsLogical(const mxArray* a) {
  return testhost::checked(a, "mxIsLogical")->id == mxLOGICAL_CLASS;
}
bool mxIsCell(const mxArray* a) {
  return testhost::checked(a, "mxIsCell")->id == mxCELL_CLASS;
}
bool mxIsStruct(const mxArray* a) {
  return testhost::checked(a, "mxIsStruct")->id == mxSTRUCT_CLASS;
}
bool mxIsComplex(const mxArray* a) {
  return testhost::checked(a, "mxIsComplex")->complex;
}
bool mxIsSparse(const mxArray* a) {
  return testhost::checked(a, "mxIsSparse")->sparse;
}
bool mxIsEmpty(const mxArray* a) {
  return mxGetNumberOfElements(a) == 0;
}
bool mxIsClass(const mxArray* a, const char* name) {
  testhost::checked(a, "mxIsClass");
  const std::string_view n(name);
  if (a->string_class)
    return n == "string";
  switch (a->id) {
  case mxCELL_CLASS:
    return n == "cell";
  case mxSTRUCT_CLASS:
    return n == "struct";
  case mxLOGICAL_CLASS:
    return n == "logical";
  case mxCHAR_CLASS:
    return n == "char";
  case mxDOUBLE_CLASS:
    return n == "double";
  case mxSINGLE_CLASS:
    return n == "single";
  case mxINT32_CLASS:
    return n == "int32";
  default:
    return false;
  }
}
mxClassID mxGetClassID(const mxArray* a) {
  return testhost::checked(a, "mxGetClassID")->id;
}
std::size_t mxGetM(const mxArray* a) {
  return testhost::checked(a, "mxGetM")->dims[0];
}
std::size_t mxGetN(const mxArray* a) {
  return testhost::checked(a, "mxGetN")->dims[1];
}
std::size_t mxGetNumberOfElements(const mxArray* a) {
  testhost::checked(a, "mxGetNumberOfElements");
  return a->dims[0] * a->dims[1];
}
mwSize mxGetNumberOfDimensions(const mxArray* a) {
  testhost::checked(a, "mxGetNumberOfDimensions");
  return 2;
}
const mwSize* mxGetDimensions(const mxArray* a) {
  return testhost::checked(a, "mxGetDimensions")->dims;
}
std::size_t mxGetElementSize(const mxArray* a) {
  return testhost::checked(a, "mxGetElementSize")->element_size;
}
double* mxGetPr(const mxArray* a) {
  return reinterpret_cast<double*>(testhost::checked(a, "mxGetPr")->real.get());
}
double* mxGetPi(const mxArray* a) {
  return reinterpret_cast<double*>(testhost::checked(a, "mxGetPi")->imag.get());
}
void* mxGetData(const mxArray* a) {
  return testhost::checked(a, "mxGetData")->real.get();
}
mxChar* mxGetChars(const mxArray* a) {
  testhost::checked(a, "mxGetChars");
  if (a->id != mxCHAR_CLASS)
    return nullptr;
  return reinterpret_cast<mxChar*>(a->real.get());
}

double mxGetScalar(const mxArray* a) {
  testhost::checked(a, "mxGetScalar");
  if (a->stored == 0 || a->id == mxCELL_CLASS || a->id == mxSTRUCT_CLASS)
    return 0.0;
  const std::byte* p = a->real.get();
  switch (a->id) {
  case mxDOUBLE_CLASS: {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  case mxSINGLE_CLASS: {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  case mxINT32_CLASS: {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  case mxCHAR_CLASS: {
    mxChar v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<double>(static_cast<std::make_unsigned_t<mxChar>>(v));
  }
  default:
    return static_cast<double>(static_cast<unsigned char>(p[0]));
  }
}

// Both give the multibyte (UTF-8) text, whose length in bytes may exceed the
// count of characters in the wide variant.
int mxGetString(const mxArray* a, char* buffer, mwSize length) {
  testhost::checked(a, "mxGetString");
  if (a->id != mxCHAR_CLASS || length == 0)
    return 1;
  const std::string text =
      testhost::utf8_of(reinterpret_cast<const mxChar*>(a->real.get()), a->stored);
  const std::size_t n = text.size();
  if (testhost::string_copy == testhost::StringCopy::whole_or_nothing) {
    if (n + 1 > length)
      return 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 0;
  }
  const std::size_t kept = std::min(n, length - 1);
  std::memcpy(buffer, text.data(), kept);
  buffer[kept] = '\0';
  return kept == n ? 0 : 1;
}

char* mxArrayToString(const mxArray* a) {
  testhost::checked(a, "mxArrayToString");
  if (a->id != mxCHAR_CLASS)
    return nullptr;
  const std::string text =
      testhost::utf8_of(reinterpret_cast<const mxChar*>(a->real.get()), a->stored);
  auto* out = static_cast<char*>(mxMalloc(text.size() + 1));
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

void mxCopyPtrToReal8(const double* from, double* to, mwSize n) {
  std::memcpy(to, from, n * sizeof(double));
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity flag) {
  mxArray* a = testhost::new_array(mxDOUBLE_CLASS, m, n, flag == mxCOMPLEX);
  testhost::zero(a);
  return a;
}

mxArray* mxCreateDoubleScalar(double value) {
  mxArray* a = testhost::new_array(mxDOUBLE_CLASS, 1, 1, false);
  std::memcpy(a->real.get(), &value, sizeof value);
  return a;
}

mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID id, mxComplexity flag) {
  mxArray* a = testhost::new_array(id, m, n, flag == mxCOMPLEX);
  testhost::zero(a);
  return a;
}

mxArray* mxCreateUninitNumericMatrix(mwSize m, mwSize n, mxClassID id,
                                     mxComplexity flag) {
  mxArray* a = testhost::new_array(id, m, n, flag == mxCOMPLEX);
  testhost::poison(a);
  return a;
}

mxArray* mxCreateString(const char* characters) {
  return testhost::text(characters).release();
}

mxArray* mxDuplicateArray(const mxArray* a) {
  testhost::checked(a, "mxDuplicateArray");
  mxArray* copy = testhost::new_array(a->id, 0, 0, false);
  copy->complex = a->complex;
  copy->sparse = a->sparse;
  copy->dims[0] = a->dims[0];
  copy->dims[1] = a->dims[1];
  copy->stored = a->stored;
  copy->string_class = a->string_class;
  copy->strings = a->strings;
  const std::size_t bytes =
      a->id == mxCELL_CLASS || a->id == mxSTRUCT_CLASS ? 0 : a->stored * a->element_size;
  copy->real = testhost::block(bytes, 1);
  if (bytes != 0)
    std::memcpy(copy->real.get(), a->real.get(), bytes);
  if (a->imag) {
    copy->imag = testhost::block(bytes, 1);
    std::memcpy(copy->imag.get(), a->imag.get(), bytes);
  }
  if (a->sparse) {
    copy->ir.reset(new mwIndex[a->stored]);
    std::copy(a->ir.get(), a->ir.get() + a->stored, copy->ir.get());
    copy->jc.reset(new mwIndex[a->dims[1] + 1]);
    std::copy(a->jc.get(), a->jc.get() + a->dims[1] + 1, copy->jc.get());
  }
  for (const mxArray* c : a->cells) {
    // Cells belong to their array, not to the call.
    mxArray* cell = mxDuplicateArray(c);
    if (context.active) {
      std::erase(context.made, cell);
      cell->made_in_call = false;
    }
    copy->cells.push_back(cell);
  }
  return copy;
}

void mxDestroyArray(mxArray* a) {
  if (a == nullptr)
    return;
  testhost::checked(a, "mxDestroyArray");
  if (context.active) {
    auto& made = context.made;
    const auto at = std::find(made.begin(), made.end(), a);
    if (at == made.end()) {
      // Not the module's to release (an input, or an array of another call).
      context.findings.push_back("mxDestroyArray on an array the call did not make");
      return;
    }
    made.erase(at);
  }
  testhost::free_array(a);
}

void* mxMalloc(std::size_t n) {
  testhost::on_calling_thread();
  if (n > testhost::allocation_limit.load())
    testhost::out_of_memory(n, 1);
  void* p = std::malloc(std::max<std::size_t>(n, 1));
  if (p == nullptr)
    throw std::bad_alloc();
  if (context.active)
    context.blocks.push_back(p);
  return p;
}

void* mxCalloc(std::size_t n, std::size_t size) {
  testhost::on_calling_thread();
  if (size != 0 && n > testhost::allocation_limit.load() / size)
    testhost::out_of_memory(n, size);
  void* p = mxMalloc(n * size);
  std::memset(p, 0, n * size);
  return p;
}

void* mxRealloc(void* p, std::size_t n) {
  testhost::on_calling_thread();
  void* q = std::realloc(p, std::max<std::size_t>(n, 1));
  if (q == nullptr)
    throw std::bad_alloc();
  if (context.active) {
    std::erase(context.blocks, p);
    context.blocks.push_back(q);
  }
  return q;
}

void mxFree(void* p) {
  testhost::on_calling_thread();
  if (p == nullptr)
    return;
  if (context.active)
    std::erase(context.blocks, p);
  std::free(p);
}

void mexErrMsgTxt(const char* text) {
  testhost::on_calling_thread();
  throw testhost::HostError{"", text};
}

void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
  testhost::on_calling_thread();
  va_list args;
  va_start(args, format);
  std::string text = testhost::formatted(format, args);
  va_end(args);
  throw testhost::HostError{identifier, std::move(text)};
}

namespace testhost {
namespace {

// MATLAB's char of a character array (itself) or of a string array (one row per
// string in column order, blank-padded to the longest); a missing string fails.
mxArray* char_of(const mxArray* a) {
  if (a->id == mxCHAR_CLASS)
    return mxDuplicateArray(a);
  if (!a->string_class)
    return nullptr;
  std::vector<std::basic_string<mxChar>> rows;
  std::size_t width = 0;
  for (const std::optional<std::string>& s : a->strings) {
    if (!s)
      return nullptr;
    rows.push_back(units_of(*s));
    width = std::max(width, rows.back().size());
  }
  mxArray* out = new_array(mxCHAR_CLASS, rows.size(), width, false);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < width; ++j)
      chars_of(out)[j * rows.size() + i] = j < rows[i].size() ? rows[i][j] : mxChar{' '};
  return out;
}

} // namespace
} // namespace testhost

mxArray* mexCallMATLABWithTrap(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                               const char* name) {
  // MATLAB's thread setting, which a module may read before starting threads.
  if (std::string_view(name) == "maxNumCompThreads" && nlhs == 1 && nrhs == 0) {
    plhs[0] = testhost::new_array(mxDOUBLE_CLASS, 1, 1, false);
    const double setting = static_cast<double>(testhost::host_threads.load());
    std::memcpy(plhs[0]->real.get(), &setting, sizeof setting);
    return nullptr;
  }
  if (std::string_view(name) != "char" || nlhs != 1 || nrhs != 1) {
    std::fprintf(stderr, "testhost: mexCallMATLABWithTrap knows only [c] = char(a) and "
                         "maxNumCompThreads\n");
    std::abort();
  }
  testhost::checked(prhs[0], "mexCallMATLABWithTrap");
  switch (testhost::call_failure.load()) {
  case testhost::CallFailure::host_fault:
    throw testhost::HostFault("the call of char was stopped");
  case testhost::CallFailure::trapped:
    return testhost::new_array(mxSTRUCT_CLASS, 1, 1, false);
  case testhost::CallFailure::none:
    break;
  }
  mxArray* c = testhost::char_of(prhs[0]);
  if (c == nullptr)
    return testhost::new_array(mxSTRUCT_CLASS, 1, 1, false);
  plhs[0] = c;
  return nullptr;
}

void testhost_check_interrupt(void) {
  testhost::on_calling_thread();
  ++testhost::questions;
  if (testhost::interrupt_countdown.load() > 0 &&
      testhost::interrupt_countdown.fetch_sub(1) == 1)
    throw testhost::HostFault("interrupted");
}

int mexPrintf(const char* format, ...) {
  testhost::on_calling_thread();
  va_list args;
  va_start(args, format);
  const std::string text = testhost::formatted(format, args);
  va_end(args);
  context.console += text;
  return static_cast<int>(text.size());
}

} // extern "C"
