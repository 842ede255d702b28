#pragma once
// The 80-character text that ends a call whose status meets the module's stop
// condition: prefix, the status right-justified in 6 characters (six asterisks
// when it needs more), then either 4 blanks and ")" or just ")", then blanks.

#include <array>
#include <cstdint>
#include <string_view>

namespace tofspec::host {

inline constexpr std::size_t status_message_length = 80;

enum class StatusField { blanks_after, no_blanks };

// One character more than the message for the terminator the host expects.
using StatusMessage = std::array<char, status_message_length + 1>;

StatusMessage status_message(std::string_view prefix, std::int32_t IERR,
                             StatusField field = StatusField::blanks_after);

} // namespace tofspec::host
