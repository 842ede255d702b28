#pragma once
// Texts built from pieces and numbers into a fixed buffer that always stays
// terminated: the frame's messages are made where nothing may allocate.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tofspec::host {

// Room for the longest error text and its terminator: a refused vector width
// with both lists of widths and a request of 31 characters takes 152.
inline constexpr std::size_t error_capacity = 160;
// Room for any other message ("Input #9 must have 1 element (it has 3); ...") or
// a note under a printed line.
inline constexpr std::size_t message_capacity = 128;
// "tofspec:<module>:<why>".
inline constexpr std::size_t identifier_capacity = 64;
// A 64-bit number in decimal, its sign included.
inline constexpr std::size_t number_capacity = 24;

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
    std::array<char, number_capacity> digits{};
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
