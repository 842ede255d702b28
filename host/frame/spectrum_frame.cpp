/*
 * Serves one spectrum from what the call's frame already holds: views of its inputs, its kept
 * texts and a sink for outputs. The checks are inherited from Frame. Only the views are copied;
 * the sink, the texts and the sized rows are referred to, so they must outlive this frame.
 */
#include "spectrum_frame.h"

#include <algorithm>

namespace tofspec::host {

SpectrumFrame::SpectrumFrame(const CallFrame& call,
                             const std::array<Input, most_inputs>& views,
                             OutputSink& sink, unsigned exact, const OutputRows* sized)
    : Frame(call.module_name(), call.output_count(), call.input_count(),
            call.text_inputs(), exact, views),
      sink_(sink), sized_(sized), texts_(call.kept_texts()) {}

// The text its call's frame kept.
std::size_t SpectrumFrame::text(int k, std::span<char> buffer) {
  if (failed_ || buffer.empty())
    return 0;
  // Clearing the whole buffer supplies the terminator, since the loop leaves at least the last
  // element untouched: a buffer of 4 takes "abc" from "abcdef" and returns 3.
  std::fill(buffer.begin(), buffer.end(), '\0');
  const auto& kept = texts_[static_cast<std::size_t>(k - 1)];
  std::size_t n = 0;
  while (n + 1 < buffer.size() && n + 1 < kept.size() && kept[n] != '\0') {
    buffer[n] = kept[n];
    ++n;
  }
  return n;
}

std::span<double> SpectrumFrame::make_output(int slot, std::size_t rows, bool zeroed) {
  return sink_.output(slot, static_cast<std::int32_t>(rows), zeroed);
}

void SpectrumFrame::size_outputs(std::initializer_list<std::int32_t> rows) {
  if (failed_)
    return;
  int slot = 0;
  // Slots follow the order of the list: {5, -1} sizes slot 0 to 5 and slot 1 to 0.
  for (const std::int32_t r : rows)
    sink_.size(slot++, std::max<std::int32_t>(r, 0));
}

std::optional<std::int32_t> SpectrumFrame::sized_rows(int slot) const {
  if (sized_ == nullptr || slot < 0 || slot >= most_outputs)
    return std::nullopt;
  return static_cast<std::int32_t>((*sized_)[static_cast<std::size_t>(slot)]);
}

std::optional<std::span<const double>> SpectrumFrame::shared_output(int slot) {
  if (failed_)
    return std::nullopt;
  return sink_.shared(slot);
}

} // namespace tofspec::host
