#include "spectra.h"

#include "base/remark.h"
#include "host_raised.h"
#include "host_texts.h"
#include "line.h"
#include "thread_settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

namespace tofspec::host {

namespace {

// The threads whose printed lines are being kept, each with where they go.
std::mutex capture_mutex;
std::vector<std::pair<std::thread::id, std::vector<std::string>*>> captures;
std::atomic<int> capturing{0};

// Keeps what this thread prints in lines while it lives.
class LineCapture {
public:
  explicit LineCapture(std::vector<std::string>& lines) {
    const std::lock_guard<std::mutex> lock(capture_mutex);
    captures.emplace_back(std::this_thread::get_id(), &lines);
    ++capturing;
  }
  ~LineCapture() {
    const std::lock_guard<std::mutex> lock(capture_mutex);
    const auto me = std::this_thread::get_id();
    captures.erase(std::find_if(captures.begin(), captures.end(),
                                [me](const auto& c) { return c.first == me; }));
    --capturing;
  }
  LineCapture(const LineCapture&) = delete;
  LineCapture& operator=(const LineCapture&) = delete;
};

constexpr double padding = std::numeric_limits<double>::quiet_NaN();

struct CallShape {
  std::size_t m = 0;      // spectra
  std::size_t y_rows = 0; // rows of every input of spectra
  int first_abscissa = 0; // 0: none
  std::array<bool, most_inputs> per_spectrum{};
  unsigned exact = 0;
  bool grids_shared = true;
  // Whether some abscissa or parameter differs from spectrum to spectrum, so
  // that so may the outputs' rows.
  bool any_per_spectrum() const {
    return std::find(per_spectrum.begin(), per_spectrum.end(), true) !=
           per_spectrum.end();
  }
};

Role role(const Module& module, int k) {
  return module.inputs[static_cast<std::size_t>(k - 1)];
}

// "; for 3 spectra, give y and e 3 columns.": one spectrum given the inputs of n.
template <std::size_t N> void broadcast_hint(Line<N>& line, std::int64_t n) {
  line << texts::frame::for_spectra << n << texts::frame::give_columns << n
       << texts::frame::columns_end;
}

// The shapes of the inputs against the number of spectra, input 1 first; the
// first mismatch ends the call. With one spectrum, an input given per spectrum
// has one column or element, as it has one or m for m spectra: its first alone
// would be read. An input that every spectrum shares is never a matrix.
bool check_shapes(const Module& module, Frame& call, int y, CallShape& shape) {
  // Made only for a mismatch: every call of one spectrum passes here.
  std::array<char, 128> message;
  const auto refuse = [&](int k) {
    Line line(message);
    line << texts::frame::input << k;
    return line;
  };
  const auto m = static_cast<std::int64_t>(shape.m);
  const bool one = shape.m == 1;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const Input& in = call.input(k);
    const auto rows = static_cast<std::int64_t>(in.rows);
    const auto columns = static_cast<std::int64_t>(in.columns);
    const auto elements = static_cast<std::int64_t>(in.elements());
    const auto i = static_cast<std::size_t>(k - 1);
    switch (role(module, k)) {
    case Role::shared:
      continue;
    case Role::shared_value:
    case Role::shared_vector:
      if (columns <= 1 || (role(module, k) == Role::shared_vector && rows <= 1))
        continue;
      refuse(k) << texts::frame::one_column << columns << texts::frame::shared_by_all;
      break;
    case Role::spectra:
      shape.exact |= 1U << k;
      // One spectrum reads e for y's elements, whatever its shape.
      if (k == y || one || (in.rows == shape.y_rows && columns == m))
        continue;
      refuse(k) << texts::frame::must_be << static_cast<std::int64_t>(shape.y_rows)
                << texts::frame::by << m << texts::frame::it_is << rows
                << texts::frame::by << columns << texts::frame::close;
      break;
    case Role::abscissa:
      shape.exact |= 1U << k;
      if (shape.first_abscissa == 0)
        shape.first_abscissa = k;
      shape.per_spectrum[i] = !one && columns == m;
      // An r-by-0 x of one spectrum is too short, which its lengths say.
      if (columns == 1 || columns == m || (one && columns == 0))
        continue;
      if (one) {
        auto line = refuse(k);
        line << texts::frame::one_column << columns;
        broadcast_hint(line, columns);
      } else {
        refuse(k) << texts::frame::one_or << m << texts::frame::columns_it_has << columns
                  << texts::frame::close;
      }
      break;
    case Role::parameter:
    case Role::limit: {
      const bool limit = role(module, k) == Role::limit;
      // An empty limit is none, for every spectrum.
      shape.per_spectrum[i] = !one && elements == m && !(limit && elements == 0);
      if (elements == 1 || elements == m || (elements == 0 && (limit || one)))
        continue;
      if (one) {
        auto line = refuse(k);
        line << texts::frame::one_element << elements;
        broadcast_hint(line, elements);
      } else {
        refuse(k) << (limit ? texts::frame::none_one_or : texts::frame::one_or) << m
                  << texts::frame::elements_it_has << elements << texts::frame::close;
      }
      break;
    }
    }
    call.fail(Why::notMatched, message.data());
    return false;
  }
  shape.grids_shared = !shape.any_per_spectrum() ||
                       (module.grid_shared != nullptr && module.grid_shared(call));
  return true;
}

// NaN rows at the end of a column: a grid padded to its matrix. A column of
// NaN alone is no grid, and its spectrum's checks refuse it.
std::size_t trailing_nan(const double* column, std::size_t rows) {
  std::size_t n = 0;
  while (n < rows && std::isnan(column[rows - 1 - n]))
    ++n;
  return n == rows ? 0 : n;
}

// The inputs as spectrum j sees them. Without trim, NaN rows at the end of a
// column are kept (the lengths are checked on the shapes alone). checked marks
// the inputs whose value checks spectrum j has passed already.
void spectrum_views(const Module& module, const Frame& call, const CallShape& shape,
                    std::size_t j, bool trim, std::array<Input, most_inputs>& views,
                    unsigned checked = 0) {
  std::size_t spectra_trim = 0;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    Input v = call.input(k);
    // An input given once for all spectra reads the same for each: the
    // first spectrum's value checks hold for the others.
    v.checked = (j > 0 && role(module, k) != Role::spectra && !shape.per_spectrum[i]) ||
                (checked >> k & 1U) != 0;
    switch (role(module, k)) {
    case Role::shared:
    case Role::shared_value:
    case Role::shared_vector:
      break;
    case Role::abscissa:
      if (!shape.per_spectrum[i])
        break;
      v.data += j * v.rows;
      v.columns = 1;
      if (trim) {
        const std::size_t cut = trailing_nan(v.data, v.rows);
        v.rows -= cut;
        if (k == shape.first_abscissa)
          spectra_trim = cut;
      }
      break;
    case Role::spectra:
      break; // after the abscissae, whose NaN rows it follows
    case Role::parameter:
    case Role::limit:
      if (!shape.per_spectrum[i])
        break;
      v.data += j;
      v.rows = 1;
      v.columns = 1;
      break;
    }
    views[i] = v;
  }
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    if (role(module, k) != Role::spectra)
      continue;
    Input& v = views[static_cast<std::size_t>(k - 1)];
    if (v.data != nullptr && shape.m > 0)
      v.data += j * shape.y_rows;
    v.rows = shape.y_rows - std::min(spectra_trim, shape.y_rows);
    v.columns = 1;
  }
}

// An output of the call: a matrix of capacity rows and one column per spectrum,
// or one column for all.
struct Slot {
  double* data = nullptr;
  std::size_t capacity = 0;
  bool one_column = false;
};

using Rows = OutputRows;

struct Failure {
  std::size_t spectrum = 0;
  std::array<char, error_capacity> text{};
  std::array<char, 64> identifier{};
  std::vector<std::string> lines;
  // A work array that could not be had while other threads held theirs.
  bool out_of_memory = false;
};

// The distinct lines that spectra printed, in the order of their first
// spectrum, each with how many printed it.
class Summary {
public:
  void add(const std::vector<std::string>& lines, std::size_t spectrum) {
    for (const std::string& line : lines) {
      const auto [at, fresh] = index_.try_emplace(line, printed_.size());
      if (fresh) {
        printed_.push_back({line, 1, spectrum, spectrum});
      } else if (printed_[at->second].last != spectrum) {
        ++printed_[at->second].count;
        printed_[at->second].last = spectrum;
      }
    }
  }
  // Takes in the lines of a later block of spectra.
  void merge(const Summary& later) {
    for (const Printed& p : later.printed_) {
      const auto [at, fresh] = index_.try_emplace(p.line, printed_.size());
      if (fresh)
        printed_.push_back(p);
      else
        printed_[at->second].count += p.count;
    }
  }
  void print() const {
    std::array<char, 128> note;
    for (const Printed& p : printed_) {
      remark(p.line);
      Line line(note);
      if (p.count == 1)
        line << texts::frame::printed_by_one << static_cast<std::int64_t>(p.first + 1)
             << texts::frame::printed_alone;
      else
        line << texts::frame::printed_by << static_cast<std::int64_t>(p.count)
             << texts::frame::spectra_first << static_cast<std::int64_t>(p.first + 1)
             << texts::frame::printed_end;
      remark(note.data());
    }
  }

private:
  struct Printed {
    std::string line;
    std::size_t count;
    std::size_t first;
    std::size_t last;
  };
  std::vector<Printed> printed_;
  std::unordered_map<std::string, std::size_t> index_;
};

void print_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    remark(line);
}

// What a spectrum's sizing steps ask for: its rows of each output.
class SizingSink final : public OutputSink {
public:
  std::span<double> output(int, std::int32_t, bool) override { return {}; }
  void size(int slot, std::int32_t rows) override {
    if (slot >= 0 && slot < static_cast<int>(rows_.size()))
      rows_[static_cast<std::size_t>(slot)] = static_cast<std::size_t>(rows);
  }
  std::optional<std::span<const double>> shared(int) override { return std::nullopt; }
  const Rows& rows() const { return rows_; }

private:
  Rows rows_{};
};

// Where one spectrum's outputs go: straight into its column of the call's
// outputs, which the sizing made long enough for every spectrum. A grid that
// all spectra share is written by the first and compared by the others.
class SpectrumSink final : public OutputSink {
public:
  explicit SpectrumSink(std::span<Slot> slots) : slots_(slots) {}

  void start(std::size_t spectrum) {
    spectrum_ = spectrum;
    rows_.fill(0);
    own_.fill(false);
    taken_.fill(false);
  }

  std::span<double> output(int slot, std::int32_t rows, bool zeroed) override {
    const auto s = static_cast<std::size_t>(slot);
    const auto n = static_cast<std::size_t>(rows);
    rows_[s] = n;
    const Slot& out = slots_[s];
    // A column longer than its sizing said, which no module gives, is kept
    // apart and refused by finish.
    own_[s] = (out.one_column && spectrum_ > 0) || n > out.capacity;
    std::span<double> place;
    if (own_[s]) {
      buffers_[s].resize(n);
      place = buffers_[s];
    } else {
      place = {out.data + (out.one_column ? 0 : spectrum_ * out.capacity), n};
    }
    if (zeroed)
      std::fill(place.begin(), place.end(), 0.0);
    return place;
  }
  void size(int, std::int32_t) override {}

  std::optional<std::span<const double>> shared(int slot) override {
    const auto s = static_cast<std::size_t>(slot);
    if (s >= slots_.size() || !slots_[s].one_column || spectrum_ == 0)
      return std::nullopt;
    taken_[s] = true;
    rows_[s] = slots_[s].capacity;
    return std::span<const double>(slots_[s].data, slots_[s].capacity);
  }

  // After the spectrum returned: pads its columns, and checks that a grid
  // shared by all came out as the first one.
  bool finish(int slots) {
    for (int slot = 0; slot < slots; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      const Slot& out = slots_[s];
      if (out.one_column && spectrum_ > 0) {
        if (taken_[s])
          continue;
        if (rows_[s] != out.capacity ||
            (rows_[s] != 0 &&
             std::memcmp(buffers_[s].data(), out.data, rows_[s] * sizeof(double)) != 0))
          return false;
      } else if (own_[s]) {
        return false;
      } else {
        double* column = out.data + spectrum_ * out.capacity;
        std::fill(column + rows_[s], column + out.capacity, padding);
      }
    }
    return true;
  }

private:
  std::span<Slot> slots_;
  std::size_t spectrum_ = 0;
  Rows rows_{};
  std::array<bool, most_outputs> own_{};
  // Grids that all share, taken as the first spectrum made them.
  std::array<bool, most_outputs> taken_{};
  std::array<std::vector<double>, most_outputs> buffers_;
};

// Spectra [begin, end), one after another, stopping at the first that fails
// or beyond a lower one that failed elsewhere.
struct Block {
  std::size_t begin = 0, end = 0;
  Summary summary;
  // The sizing pass: the longest rows of each output.
  Rows rows{};
  std::optional<Failure> failure;
};

enum class Pass { sizing, filling };

// The failure of the lowest-numbered spectrum among blocks, or null.
const Failure* lowest(const std::vector<Block>& blocks) {
  const Failure* low = nullptr;
  for (const Block& b : blocks)
    if (b.failure && (low == nullptr || b.failure->spectrum < low->spectrum))
      low = &*b.failure;
  return low;
}

// Runs the module's steps for spectra. Never calls the host; shared by the
// threads of a pass, each with blocks of its own.
class Runner {
public:
  Runner(const Module& module, const Frame& call, const CallShape& shape,
         std::span<Slot> slots)
      : module_(module), call_(call), shape_(shape), slots_(slots) {}

  // Spectra below this one are run; it starts beyond them all.
  std::atomic<std::size_t> lowest_failure{std::numeric_limits<std::size_t>::max()};
  // What each spectrum's sizing found, by spectrum: the inputs it has checked
  // and the rows, which its filling need not find again. Empty where the
  // sizing ran once for all, or from shapes alone.
  struct Sized {
    unsigned checks = 0;
    Rows rows{};
  };
  std::vector<Sized> sized;

  void run(Pass pass, Block& block) noexcept {
    std::vector<std::string> lines;
    Failure failure;
    std::size_t j = block.begin;
    // Where the sizing reads nothing but shapes, a spectrum of the shapes of
    // the one before has its rows too.
    const bool by_shapes = pass == Pass::sizing && module_.sizes_from_shapes;
    ShapeKey last{};
    try {
      const LineCapture capture(lines);
      SpectrumSink sink(slots_);
      for (; j < block.end && j < lowest_failure.load(std::memory_order_relaxed); ++j) {
        if (by_shapes) {
          const ShapeKey key = shape_key(j);
          if (j > block.begin && key == last)
            continue;
          last = key;
        }
        lines.clear();
        const bool ok =
            pass == Pass::sizing ? size(j, block, failure) : fill(j, sink, failure);
        if (!ok) {
          failure.spectrum = j;
          failure.lines = std::move(lines);
          block.failure = std::move(failure);
          lower(j);
          break;
        }
        if (pass == Pass::filling)
          block.summary.add(lines, j);
      }
    } catch (const std::bad_alloc&) {
      record_exception(block, j, true);
    } catch (...) {
      record_exception(block, j, false);
    }
  }

private:
  // The rows of spectrum j's abscissae given per spectrum, their padding cut:
  // all that its shapes hold beyond the call's.
  using ShapeKey = std::array<std::size_t, most_inputs>;
  ShapeKey shape_key(std::size_t j) const {
    ShapeKey key{};
    for (int k = 1; k <= std::min(call_.input_count(), most_inputs); ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      if (role(module_, k) != Role::abscissa || !shape_.per_spectrum[i])
        continue;
      const Input& in = call_.input(k);
      key[i] = in.rows - trailing_nan(in.data + j * in.rows, in.rows);
    }
    return key;
  }

  bool size(std::size_t j, Block& block, Failure& failure) {
    std::array<Input, most_inputs> views;
    spectrum_views(module_, call_, shape_, j, true, views);
    SizingSink sink;
    Frame f(call_, views, sink, shape_.exact);
    module_.lengths(f);
    if (!f.failed())
      module_.sizes(f);
    if (f.failed())
      return failed(f, failure);
    if (!sized.empty())
      sized[j] = {f.values_checked(), sink.rows()};
    for (std::size_t s = 0; s < block.rows.size(); ++s)
      block.rows[s] = std::max(block.rows[s], sink.rows()[s]);
    return true;
  }

  bool fill(std::size_t j, SpectrumSink& sink, Failure& failure) {
    // A spectrum sized on its own has passed its lengths and the checks of
    // its sizing.
    const Sized* own = sized.empty() ? nullptr : &sized[j];
    std::array<Input, most_inputs> views;
    spectrum_views(module_, call_, shape_, j, true, views,
                   own == nullptr ? 0U : own->checks);
    sink.start(j);
    Frame f(call_, views, sink, shape_.exact, own == nullptr ? nullptr : &own->rows);
    if (own == nullptr)
      module_.lengths(f);
    if (!f.failed())
      module_.spectrum(f);
    if (f.failed())
      return failed(f, failure);
    if (sink.finish(call_.output_count()))
      return true;
    failure = {};
    Line(failure.text) << texts::frame::internal_error;
    Line(failure.identifier) << "tofspec:" << module_.name << ":internal";
    return false;
  }

  static bool failed(const Frame& f, Failure& failure) {
    failure = {};
    Line(failure.text) << f.error_text();
    Line(failure.identifier) << f.error_identifier();
    return false;
  }

  void record_exception(Block& block, std::size_t j, bool out_of_memory) noexcept {
    block.failure.reset();
    block.failure.emplace();
    block.failure->spectrum = j;
    block.failure->out_of_memory = out_of_memory;
    Line(block.failure->text) << (out_of_memory ? texts::frame::out_of_memory
                                                : texts::frame::internal_error);
    Line(block.failure->identifier) << "tofspec:" << module_.name << ":internal";
    lower(j);
  }

  void lower(std::size_t j) {
    std::size_t seen = lowest_failure.load();
    while (j < seen && !lowest_failure.compare_exchange_weak(seen, j)) {
    }
  }

  const Module& module_;
  const Frame& call_;
  const CallShape& shape_;
  std::span<Slot> slots_;
};

// Runs pass over spectra [first, end) in contiguous blocks, the first on this
// thread, the others each on a thread of its own, as many as the elements
// merit. A work array that failed for want of memory while other threads held
// theirs is tried again alone: the call then ends as one thread would end it.
std::vector<Block> run_blocks(Runner& runner, Pass pass, std::size_t first,
                              std::size_t end, std::size_t rows, Frame& call) {
  const std::size_t n = end - first;
  std::size_t threads = std::max<std::size_t>(1, n * std::max<std::size_t>(rows, 1) /
                                                     elements_per_thread());
  threads = std::min(threads, n);
  if (threads > 1)
    threads = std::min<std::size_t>(
        threads, thread_limit(process_cpus(), threads_setting(),
                              [&call] { return call.host_thread_setting(); }));
  std::vector<Block> blocks(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    blocks[t].begin = first + n * t / threads;
    blocks[t].end = first + n * (t + 1) / threads;
  }
  {
    std::vector<std::thread> workers;
    struct Joiner {
      std::vector<std::thread>& workers;
      ~Joiner() {
        for (auto& w : workers)
          if (w.joinable())
            w.join();
      }
    } joiner{workers};
    std::size_t inline_from = threads;
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        workers.emplace_back(
            [&runner, &blocks, pass, t] { runner.run(pass, blocks[t]); });
        thread_started();
      } catch (...) {
        inline_from = t; // no more threads to be had: this thread takes the rest
        break;
      }
    }
    runner.run(pass, blocks[0]);
    for (std::size_t t = inline_from; t < threads; ++t)
      runner.run(pass, blocks[t]);
  }
  const Failure* failure = lowest(blocks);
  if (threads > 1 && failure != nullptr && failure->out_of_memory) {
    const std::size_t j = failure->spectrum;
    std::erase_if(blocks, [j](const Block& b) { return b.begin > j; });
    blocks.back().end = j;
    blocks.back().failure.reset();
    runner.lowest_failure = end;
    Block& again = blocks.emplace_back();
    again.begin = j;
    again.end = end;
    runner.run(pass, again);
  }
  return blocks;
}

} // namespace

bool keep_line(std::string_view text) {
  if (capturing.load() == 0)
    return false;
  const std::lock_guard<std::mutex> lock(capture_mutex);
  const auto me = std::this_thread::get_id();
  for (const auto& [id, lines] : captures) {
    if (id == me) {
      lines->emplace_back(text);
      return true;
    }
  }
  return false;
}

void run_spectra(const Module& module, Frame& call) {
  module.checks(call);
  if (call.failed())
    return;
  int y = 0;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs) && y == 0; ++k)
    if (role(module, k) == Role::spectra)
      y = k;
  CallShape shape;
  shape.y_rows = y == 0 ? 0 : call.input(y).rows;
  // An r-by-0 y (r > 0) selects no spectrum; [] is one spectrum of no values.
  shape.m =
      y == 0 || call.input(y).elements() + shape.y_rows == 0 ? 1 : call.input(y).columns;
  if (!check_shapes(module, call, y, shape))
    return;
  if (shape.m == 1) {
    module.lengths(call);
    if (!call.failed())
      module.spectrum(call);
    return;
  }
  call.keep_texts();
  if (call.failed())
    return;
  const std::size_t m = shape.m;

  const int slots_used = std::min(call.output_count(), most_outputs);
  std::array<Slot, most_outputs> slot_array{};
  const std::span<Slot> slots(slot_array.data(), static_cast<std::size_t>(slots_used));
  for (int s = 0; s < slots_used; ++s)
    slot_array[static_cast<std::size_t>(s)].one_column =
        m > 0 && module.outputs[static_cast<std::size_t>(s)] == Shape::grid &&
        shape.grids_shared;

  // The lengths, on the shapes alone: a mismatch is the call's, not a spectrum's.
  // With no spectrum the same frame sizes the outputs: as one spectrum would
  // from the shapes, or from the values all spectra share. An input given per
  // spectrum has no column to read, so that a grid made from one has no rows.
  Rows no_spectrum_rows{};
  {
    std::array<Input, most_inputs> views;
    spectrum_views(module, call, shape, 0, false, views);
    SizingSink sink;
    Frame f(call, views, sink, shape.exact);
    module.lengths(f);
    if (m == 0 && !f.failed() && (module.sizes_from_shapes || !shape.any_per_spectrum()))
      module.sizes(f);
    if (f.failed()) {
      call.fail_as(f.error_identifier(), f.error_text());
      return;
    }
    no_spectrum_rows = sink.rows();
  }

  const auto fail_for = [&call](const Failure& failure, bool numbered) {
    print_lines(failure.lines);
    std::array<char, error_capacity> text;
    Line line(text);
    if (numbered)
      line << texts::frame::spectrum << static_cast<std::int64_t>(failure.spectrum + 1)
           << texts::frame::spectrum_end;
    line << failure.text.data();
    call.fail_as(failure.identifier.data(), text.data());
  };
  const auto create_outputs = [&](const Rows& rows) {
    for (int s = 0; s < slots_used; ++s) {
      Slot& out = slot_array[static_cast<std::size_t>(s)];
      out.capacity = rows[static_cast<std::size_t>(s)];
      out.data = call.output_matrix(s, out.capacity, out.one_column ? 1 : m).data();
    }
  };
  Runner runner(module, call, shape, slots);

  // Spectra whose inputs all spectra share have the rows of the first: its
  // sizing alone decides them.
  const bool rows_per_spectrum = shape.any_per_spectrum();
  if (m == 0) {
    create_outputs(no_spectrum_rows);
    return;
  }

  std::vector<Block> sized;
  if (rows_per_spectrum) {
    if (!module.sizes_from_shapes)
      runner.sized.assign(m, {});
    // Sizing from shapes alone reads one element or so of each column.
    sized = run_blocks(runner, Pass::sizing, 0, m,
                       module.sizes_from_shapes ? 1 : shape.y_rows, call);
  } else {
    sized.emplace_back().end = 1;
    runner.run(Pass::sizing, sized.front());
  }
  Rows rows{};
  for (const Block& b : sized)
    for (std::size_t s = 0; s < rows.size(); ++s)
      rows[s] = std::max(rows[s], b.rows[s]);
  // Spectra below one whose sizing failed may still fail first, in their
  // filling.
  const Failure* sizing_failure = lowest(sized);
  const std::size_t filled = sizing_failure == nullptr ? m : sizing_failure->spectrum;
  if (filled > 0)
    create_outputs(rows);

  // The first spectrum writes a grid that all share before the others compare
  // theirs with it; the others run in contiguous blocks, the first on this thread.
  runner.lowest_failure = filled;
  std::vector<Block> blocks;
  if (filled > 0) {
    blocks.emplace_back().end = 1;
    runner.run(Pass::filling, blocks.front());
  }
  if (filled > 1 && !blocks.front().failure) {
    std::vector<Block> rest =
        run_blocks(runner, Pass::filling, 1, filled, shape.y_rows, call);
    std::move(rest.begin(), rest.end(), std::back_inserter(blocks));
  }
  const Failure* failure = lowest(blocks);
  if (failure == nullptr)
    failure = sizing_failure;
  if (failure != nullptr) {
    fail_for(*failure, true);
    return;
  }
  for (std::size_t b = 1; b < blocks.size(); ++b)
    blocks.front().summary.merge(blocks[b].summary);
  blocks.front().summary.print();
}

} // namespace tofspec::host
