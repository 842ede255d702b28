#include "status_message.h"

#include <algorithm>
#include <charconv>

namespace tofspec::host {

namespace {

constexpr std::size_t number_width = 6;
// An int32 in decimal, its sign included.
constexpr std::size_t digits_capacity = 16;

// Right-justified in a field of six, as a Fortran I6 edit descriptor writes it.
std::array<char, number_width> number_field(std::int32_t value) {
  std::array<char, number_width> field;
  field.fill(' ');
  std::array<char, digits_capacity> digits{};
  const auto [end, ec] =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const auto length = static_cast<std::size_t>(end - digits.data());
  if (ec != std::errc{} || length > number_width) {
    field.fill('*');
    return field;
  }
  std::copy(digits.data(), end, field.end() - static_cast<std::ptrdiff_t>(length));
  return field;
}

} // namespace

StatusMessage status_message(std::string_view prefix, std::int32_t IERR,
                             StatusField field) {
  StatusMessage text;
  text.fill(' ');
  text.back() = '\0';
  const std::size_t used = std::min(prefix.size(), status_message_length);
  auto out = std::copy_n(prefix.begin(), used, text.begin());
  const auto limit = text.begin() + status_message_length;
  for (char c : number_field(IERR)) {
    if (out == limit)
      return text;
    *out++ = c;
  }
  if (field == StatusField::blanks_after)
    out += std::min<std::ptrdiff_t>(4, limit - out);
  if (out != limit)
    *out = ')';
  return text;
}

} // namespace tofspec::host
