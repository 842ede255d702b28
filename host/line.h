#pragma once
// Texts built from pieces and numbers into a fixed buffer that always stays
// terminated: the frame's messages are made where nothing may allocate.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tofspec::host {

template <std::size_t N> class Line {
public:
  explicit Line(std::array<char, N>& out) : out_(out) { out_.fill('\0'); }
  Line& operator<<(std::string_view piece) {
    for (char c : piece) {
      if (used_ + 1 >= N)
        break;
      out_[used_++] = c;
    }
    return *this;
  }
  Line& operator<<(std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(),
                                     static_cast<std::size_t>(end - digits.data()));
  }

private:
  std::array<char, N>& out_;
  std::size_t used_ = 0;
};

} // namespace tofspec::host
