#include "spectra.h"

#include "base/remark.h"
#include "host_call.h"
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
};

Role role(const Module& module, int k) {
  return module.inputs[static_cast<std::size_t>(k - 1)];
}

// The shapes of the inputs against the number of spectra, input 1 first; the
// first mismatch ends the call.
bool check_shapes(const Module& module, Frame& call, int y, CallShape& shape) {
  std::array<char, 128> message;
  const auto m = static_cast<std::int64_t>(shape.m);
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const Input& in = call.input(k);
    const auto rows = static_cast<std::int64_t>(in.rows);
    const auto columns = static_cast<std::int64_t>(in.columns);
    const auto elements = static_cast<std::int64_t>(in.elements());
    Line line(message);
    line << texts::frame::input << k;
    switch (role(module, k)) {
    case Role::shared:
      continue;
    case Role::spectra:
      shape.exact |= 1U << k;
      if (k == y || (in.rows == shape.y_rows && columns == m))
        continue;
      line << texts::frame::must_be << static_cast<std::int64_t>(shape.y_rows)
           << texts::frame::by << m << texts::frame::it_is << rows << texts::frame::by
           << columns << texts::frame::close;
      break;
    case Role::abscissa:
      shape.exact |= 1U << k;
      if (shape.first_abscissa == 0)
        shape.first_abscissa = k;
      shape.per_spectrum[static_cast<std::size_t>(k - 1)] = columns == m;
      if (columns <= 1 || columns == m)
        continue;
      line << texts::frame::one_or << m << texts::frame::columns_it_has << columns
           << texts::frame::close;
      break;
    case Role::parameter:
    case Role::limit:
      shape.per_spectrum[static_cast<std::size_t>(k - 1)] = elements == m;
      if (elements == 1 || elements == m ||
          (elements == 0 && role(module, k) == Role::limit))
        continue;
      line << (role(module, k) == Role::limit ? texts::frame::none_one_or
                                              : texts::frame::one_or)
           << m << texts::frame::elements_it_has << elements << texts::frame::close;
      break;
    }
    call.fail(Why::notMatched, message.data());
    return false;
  }
  const bool any = std::find(shape.per_spectrum.begin(), shape.per_spectrum.end(),
                             true) != shape.per_spectrum.end();
  shape.grids_shared =
      !any || (module.grid_shared != nullptr && module.grid_shared(call));
  return true;
}

std::size_t trailing_nan(const double* column, std::size_t rows) {
  std::size_t n = 0;
  while (n < rows && std::isnan(column[rows - 1 - n]))
    ++n;
  return n;
}

// The inputs as spectrum j sees them. Without trim, NaN rows at the end of a
// column are kept (the lengths are checked on the shapes alone).
void spectrum_views(const Module& module, const Frame& call, const CallShape& shape,
                    std::size_t j, bool trim, std::array<Input, most_inputs>& views) {
  std::size_t spectra_trim = 0;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    Input v = call.input(k);
    // An input given once for all spectra reads the same for each: the
    // first spectrum's value checks hold for the others.
    v.checked = j > 0 && role(module, k) != Role::spectra && !shape.per_spectrum[i];
    switch (role(module, k)) {
    case Role::shared:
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
    if (v.data != nullptr)
      v.data += j * shape.y_rows;
    v.rows = shape.y_rows - std::min(spectra_trim, shape.y_rows);
    v.columns = 1;
  }
}

// An output of the call: a matrix of capacity rows and one column per spectrum,
// or one column for all.
struct Slot {
  bool made = false;
  double* data = nullptr;
  std::size_t capacity = 0;
  bool one_column = false;
};

// A column longer than its output's rows, kept until the output grows.
struct Spill {
  std::size_t spectrum;
  int slot;
  std::vector<double> values;
};

struct Failure {
  std::size_t spectrum = 0;
  std::array<char, 128> text{};
  std::array<char, 64> identifier{};
  std::vector<std::string> lines;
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

// Where one spectrum's outputs go: straight into its column of the call's
// outputs where it fits, else into a buffer of its own. The first spectrum,
// on the host's thread, creates the call's outputs (through the host, which
// accounts for the memory) as long as its own columns.
class SpectrumSink final : public OutputSink {
public:
  explicit SpectrumSink(std::span<Slot> slots) : slots_(slots) {}
  SpectrumSink(std::span<Slot> slots, Frame& call, std::size_t m)
      : slots_(slots), call_(&call), m_(m) {}

  void start(std::size_t spectrum) {
    spectrum_ = spectrum;
    rows_.fill(0);
    buffered_.fill(false);
  }

  std::span<double> output(int slot, std::int32_t rows, bool zeroed) override {
    const auto s = static_cast<std::size_t>(slot);
    const auto n = static_cast<std::size_t>(rows);
    rows_[s] = n;
    Slot& out = slots_[s];
    if (call_ != nullptr && !out.made) {
      out.capacity = n;
      out.data = call_->output_matrix(slot, n, out.one_column ? 1 : m_).data();
      out.made = true;
    }
    const bool direct =
        out.made && n <= out.capacity && !(out.one_column && spectrum_ > 0);
    buffered_[s] = !direct;
    std::span<double> place;
    if (direct) {
      place = {out.data + (out.one_column ? 0 : spectrum_ * out.capacity), n};
    } else {
      buffers_[s].resize(n);
      place = buffers_[s];
    }
    if (zeroed)
      std::fill(place.begin(), place.end(), 0.0);
    return place;
  }

  // After the spectrum returned: pads its columns, keeps the columns that did
  // not fit, and checks that a grid shared by all came out as the first one.
  bool finish(int slots, std::vector<Spill>& spills) {
    for (int slot = 0; slot < slots; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      const Slot& out = slots_[s];
      if (out.one_column && spectrum_ > 0) {
        if (rows_[s] != out.capacity ||
            (rows_[s] != 0 &&
             std::memcmp(buffers_[s].data(), out.data, rows_[s] * sizeof(double)) != 0))
          return false;
      } else if (buffered_[s]) {
        spills.push_back({spectrum_, slot, std::move(buffers_[s])});
        buffers_[s] = {};
      } else {
        double* column = out.data + spectrum_ * out.capacity;
        std::fill(column + rows_[s], column + out.capacity, padding);
      }
    }
    return true;
  }

private:
  std::span<Slot> slots_;
  Frame* call_ = nullptr; // the first spectrum's: creates the outputs
  std::size_t m_ = 0;
  std::size_t spectrum_ = 0;
  std::array<std::size_t, 3> rows_{};
  std::array<bool, 3> buffered_{};
  std::array<std::vector<double>, 3> buffers_;
};

// Runs spectra [begin, end) one after another, stopping at the first that
// fails or beyond a lower one that failed elsewhere. Never calls the host.
struct Block {
  std::size_t begin = 0, end = 0;
  Summary summary;
  std::vector<Spill> spills;
  std::optional<Failure> failure;
  // The last spectrum's failure, before it is recorded.
  const char* failure_text = nullptr; // the frame's own when null
  std::array<char, 128> text{};
  std::array<char, 64> identifier{};
};

class Runner {
public:
  Runner(const Module& module, const Frame& call, const CallShape& shape,
         std::span<Slot> slots, std::atomic<std::size_t>& lowest_failure)
      : module_(module), call_(call), shape_(shape), slots_(slots),
        lowest_failure_(lowest_failure) {}

  void run(Block& block) noexcept {
    std::vector<std::string> lines;
    std::size_t j = block.begin;
    try {
      const LineCapture capture(lines);
      SpectrumSink sink(slots_);
      for (; j < block.end && j < lowest_failure_.load(std::memory_order_relaxed); ++j) {
        lines.clear();
        if (!one(j, sink, block)) {
          record(block, j, std::move(lines));
          break;
        }
        block.summary.add(lines, j);
      }
    } catch (const std::bad_alloc&) {
      record_exception(block, j, texts::frame::out_of_memory);
    } catch (...) {
      record_exception(block, j, texts::frame::internal_error);
    }
  }

  // The first spectrum, on the host's thread before the outputs exist, which
  // its sink creates; its lines stay in lines.
  bool first(SpectrumSink& sink, std::vector<std::string>& lines, Block& block) {
    bool ok = false;
    {
      const LineCapture capture(lines);
      sink.start(0);
      ok = steps(0, sink, block);
    }
    if (!ok)
      record(block, 0, std::move(lines));
    return ok;
  }

private:
  bool one(std::size_t j, SpectrumSink& sink, Block& block) {
    sink.start(j);
    if (!steps(j, sink, block))
      return false;
    if (!sink.finish(call_.output_count(), block.spills)) {
      block.failure_text = texts::frame::internal_error;
      return false;
    }
    return true;
  }

  bool steps(std::size_t j, SpectrumSink& sink, Block& block) const {
    std::array<Input, most_inputs> views;
    spectrum_views(module_, call_, shape_, j, true, views);
    Frame f(call_, views, sink, shape_.exact);
    module_.lengths(f);
    if (!f.failed())
      module_.spectrum(f);
    block.failure_text = nullptr;
    if (f.failed()) {
      Line(block.text) << f.error_text();
      Line(block.identifier) << f.error_identifier();
      return false;
    }
    return true;
  }

  void record(Block& block, std::size_t j, std::vector<std::string> lines) {
    Failure failure;
    failure.spectrum = j;
    failure.lines = std::move(lines);
    if (block.failure_text != nullptr) {
      Line(failure.text) << block.failure_text;
      Line(failure.identifier) << "tofspec:" << module_.name << ":internal";
    } else {
      failure.text = block.text;
      failure.identifier = block.identifier;
    }
    block.failure = std::move(failure);
    lower(j);
  }

  void record_exception(Block& block, std::size_t j, const char* text) noexcept {
    try {
      Failure failure;
      failure.spectrum = j;
      Line(failure.text) << text;
      Line(failure.identifier) << "tofspec:" << module_.name << ":internal";
      block.failure = std::move(failure);
    } catch (...) {
      block.failure.reset();
      block.failure.emplace();
      block.failure->spectrum = j;
      Line(block.failure->text) << texts::frame::out_of_memory;
      Line(block.failure->identifier) << "tofspec:" << module_.name << ":internal";
    }
    lower(j);
  }

  void lower(std::size_t j) {
    std::size_t seen = lowest_failure_.load();
    while (j < seen && !lowest_failure_.compare_exchange_weak(seen, j)) {
    }
  }

  const Module& module_;
  const Frame& call_;
  const CallShape& shape_;
  std::span<Slot> slots_;
  std::atomic<std::size_t>& lowest_failure_;
};

// Outputs grown to their longest column, where spectra gave longer columns
// than the first one.
void grow(std::span<Slot> slots, std::vector<Spill>& spills, std::size_t m, Frame& call) {
  for (std::size_t s = 0; s < slots.size(); ++s) {
    Slot& out = slots[s];
    std::size_t longest = out.capacity;
    std::vector<const Spill*> by_spectrum(out.one_column ? 0 : m, nullptr);
    for (const Spill& spill : spills) {
      if (static_cast<std::size_t>(spill.slot) != s)
        continue;
      longest = std::max(longest, spill.values.size());
      by_spectrum[spill.spectrum] = &spill;
    }
    if (longest == out.capacity)
      continue;
    // The old output stays alive, its elements as they were, until released.
    double* data = call.output_matrix(static_cast<int>(s), longest, m).data();
    for (std::size_t j = 0; j < m; ++j) {
      double* column = data + j * longest;
      std::size_t n = out.capacity;
      if (by_spectrum[j] != nullptr) {
        n = by_spectrum[j]->values.size();
        std::copy_n(by_spectrum[j]->values.data(), n, column);
      } else {
        std::copy_n(out.data + j * out.capacity, n, column);
      }
      std::fill(column + n, column + longest, padding);
    }
    call.release_previous(static_cast<int>(s));
    out = {true, data, longest, false};
  }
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
  const std::size_t m = y == 0 ? 1 : call.input(y).columns;
  if (m <= 1) {
    module.lengths(call);
    if (!call.failed())
      module.spectrum(call);
    return;
  }

  CallShape shape;
  shape.m = m;
  shape.y_rows = call.input(y).rows;
  if (!check_shapes(module, call, y, shape))
    return;
  call.keep_texts();
  if (call.failed())
    return;

  const int slots_used = std::min(call.output_count(), 3);
  std::array<Slot, 3> slot_array{};
  const std::span<Slot> slots(slot_array.data(), static_cast<std::size_t>(slots_used));
  for (int s = 0; s < slots_used; ++s)
    slot_array[static_cast<std::size_t>(s)].one_column =
        module.outputs[static_cast<std::size_t>(s)] == Shape::grid && shape.grids_shared;

  // The lengths, on the shapes alone: a mismatch is the call's, not a spectrum's.
  {
    std::array<Input, most_inputs> views;
    spectrum_views(module, call, shape, 0, false, views);
    SpectrumSink unused(slots);
    Frame f(call, views, unused, shape.exact);
    module.lengths(f);
    if (f.failed()) {
      call.fail_as(f.error_identifier(), f.error_text());
      return;
    }
  }

  std::atomic<std::size_t> lowest_failure{m};
  Runner runner(module, call, shape, slots, lowest_failure);
  const auto fail_for = [&call](const Failure& failure) {
    print_lines(failure.lines);
    std::array<char, 160> text;
    Line(text) << texts::frame::spectrum
               << static_cast<std::int64_t>(failure.spectrum + 1)
               << texts::frame::spectrum_end << failure.text.data();
    call.fail_as(failure.identifier.data(), text.data());
  };

  // The first spectrum sizes the outputs: the others write into their columns
  // there, and only a longer one takes a buffer.
  Block first;
  {
    SpectrumSink sink(slots, call, m);
    std::vector<std::string> lines;
    if (!runner.first(sink, lines, first)) {
      fail_for(*first.failure);
      return;
    }
    first.summary.add(lines, 0);
    for (int s = 0; s < slots_used; ++s) {
      Slot& out = slot_array[static_cast<std::size_t>(s)];
      if (out.made)
        continue;
      out.data = call.output_matrix(s, 0, out.one_column ? 1 : m).data();
      out.made = true;
    }
  }

  // Spectra 2 to m in contiguous blocks, the first on this thread.
  const std::size_t rest = m - 1;
  std::size_t threads = std::max<std::size_t>(
      1, rest * std::max<std::size_t>(shape.y_rows, 1) / elements_per_thread());
  threads = std::min(threads, rest);
  if (threads > 1)
    threads = std::min<std::size_t>(
        threads, thread_limit(process_cpus(), threads_setting(),
                              [&call] { return call.host_thread_setting(); }));
  std::vector<Block> blocks(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    blocks[t].begin = 1 + rest * t / threads;
    blocks[t].end = 1 + rest * (t + 1) / threads;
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
        workers.emplace_back([&runner, &blocks, t] { runner.run(blocks[t]); });
        thread_started();
      } catch (...) {
        inline_from = t; // no more threads to be had: this thread takes the rest
        break;
      }
    }
    runner.run(blocks[0]);
    for (std::size_t t = inline_from; t < threads; ++t)
      runner.run(blocks[t]);
  }

  const Failure* lowest = nullptr;
  for (const Block& b : blocks)
    if (b.failure && (lowest == nullptr || b.failure->spectrum < lowest->spectrum))
      lowest = &*b.failure;
  if (lowest != nullptr) {
    fail_for(*lowest);
    return;
  }
  std::vector<Spill> spills;
  for (Block& b : blocks)
    for (Spill& s : b.spills)
      spills.push_back(std::move(s));
  if (!spills.empty())
    grow(slots, spills, m, call);
  for (const Block& b : blocks)
    first.summary.merge(b.summary);
  first.summary.print();
}

} // namespace tofspec::host
