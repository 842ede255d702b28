#include "blocks.h"

#include "../host_texts.h"
#include "../line.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace tofspec::host {

const Failure* lowest(const std::vector<Block>& blocks) {
  const Failure* low = nullptr;
  for (const Block& b : blocks)
    if (b.failure && (low == nullptr || b.failure->spectrum < low->spectrum))
      low = &*b.failure;
  return low;
}

void Runner::run(Pass pass, Block& block, bool host_thread) noexcept {
  std::vector<std::string> lines;
  Failure failure;
  std::size_t j = block.begin;
  // Where the sizing reads nothing but shapes, a spectrum of the shapes of
  // the one before has its rows too.
  const bool by_shapes = pass == Pass::sizing && module_.sizes_from_shapes;
  ShapeKey last{};
  // Made once for the block: spectrum_views rewrites every input a call has,
  // and clearing all of them again for every spectrum was about a tenth of
  // areasum's time per spectrum.
  std::array<Input, most_inputs> views;
  try {
    const LineCapture capture(lines);
    SpectrumSink sink(slots_);
    for (; j < block.end && j < lowest_failure.load(std::memory_order_relaxed); ++j) {
      if (host_thread ? interrupt_.check()
                      : interrupt_.stop.load(std::memory_order_relaxed))
        break;
      if (by_shapes) {
        const ShapeKey key = shape_key(j);
        if (j > block.begin && key == last)
          continue;
        last = key;
      }
      lines.clear();
      const bool ok = pass == Pass::sizing ? size(j, block, views, failure)
                                           : fill(j, sink, views, failure);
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

Runner::ShapeKey Runner::shape_key(std::size_t j) const {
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

bool Runner::size(std::size_t j, Block& block, std::array<Input, most_inputs>& views,
                  Failure& failure) {
  spectrum_views(module_, call_, shape_, j, true, views);
  SizingSink sink;
  SpectrumFrame f(call_, views, sink, shape_.exact);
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

bool Runner::fill(std::size_t j, SpectrumSink& sink,
                  std::array<Input, most_inputs>& views, Failure& failure) {
  // A spectrum sized on its own has passed its lengths and the checks of
  // its sizing.
  const Sized* own = sized.empty() ? nullptr : &sized[j];
  spectrum_views(module_, call_, shape_, j, true, views,
                 own == nullptr ? 0U : own->checks);
  sink.start(j);
  SpectrumFrame f(call_, views, sink, shape_.exact,
                  own == nullptr ? nullptr : &own->rows);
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

bool Runner::failed(const Frame& f, Failure& failure) {
  failure = {};
  Line(failure.text) << f.error_text();
  Line(failure.identifier) << f.error_identifier();
  return false;
}

void Runner::record_exception(Block& block, std::size_t j, bool out_of_memory) noexcept {
  Failure failure;
  failure.spectrum = j;
  failure.out_of_memory = out_of_memory;
  Line(failure.text) << (out_of_memory ? texts::frame::out_of_memory
                                       : texts::frame::internal_error);
  Line(failure.identifier) << "tofspec:" << module_.name << ":internal";
  block.failure = std::move(failure);
  lower(j);
}

void Runner::lower(std::size_t j) {
  std::size_t seen = lowest_failure.load();
  while (j < seen && !lowest_failure.compare_exchange_weak(seen, j)) {
  }
}

} // namespace tofspec::host
