#include "outputs.h"

#include <algorithm>
#include <cstring>

namespace tofspec::host {

void SpectrumSink::start(std::size_t spectrum) {
  spectrum_ = spectrum;
  rows_.fill(0);
  own_.fill(false);
  taken_.fill(false);
}

std::span<double> SpectrumSink::output(int slot, std::int32_t rows, bool zeroed) {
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

std::optional<std::span<const double>> SpectrumSink::shared(int slot) {
  const auto s = static_cast<std::size_t>(slot);
  if (s >= slots_.size() || !slots_[s].one_column || spectrum_ == 0)
    return std::nullopt;
  taken_[s] = true;
  rows_[s] = slots_[s].capacity;
  return std::span<const double>(slots_[s].data, slots_[s].capacity);
}

bool SpectrumSink::finish(int slots) {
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

} // namespace tofspec::host
