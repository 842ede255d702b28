#include "spectra.h"

#include "blocks.h"
#include "threads.h"

#include "../host_texts.h"
#include "../line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace tofspec::host {

void run_spectra(const Module& module, CallFrame& call, const CallShape& shape,
                 const ThreadSettings& threads) {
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
    SpectrumFrame f(call, views, sink, shape.exact);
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
  Interrupt interrupt(call);
  Runner runner(module, call, shape, slots, interrupt);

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
    sized = run_blocks(runner, interrupt, Pass::sizing, 0, m,
                       module.sizes_from_shapes ? 1 : shape.y_rows, call, threads);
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
    std::vector<Block> rest = run_blocks(runner, interrupt, Pass::filling, 1, filled,
                                         shape.y_rows, call, threads);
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
