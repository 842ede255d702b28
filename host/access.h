#pragma once
// What the layers above ask of their host, one small call each: every binding
// answers it from a folder of its own, host/mex/ on mex.h, host/oct/ on Octave's
// own interface. The frame's checks, texts and order live once, in frame/, so
// that every kind of module accepts and says the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace tofspec::host {

struct Call;

namespace access {

int input_count(const Call& call);
int output_count(const Call& call);
// Input k counts from 1.
bool is_char(const Call& call, int k);
bool is_string_scalar(const Call& call, int k);
bool is_numeric(const Call& call, int k);
bool is_real_double(const Call& call, int k);
// The first dimension, and the product of all the others.
std::size_t rows(const Call& call, int k);
std::size_t columns(const Call& call, int k);
// Writes the first dimensions of input k into dims, as many as fit, and gives
// how many it wrote.
std::size_t dimensions(const Call& call, int k, std::span<std::int64_t> dims);
const double* data(const Call& call, int k);
// The characters of character array k up to its first NUL, as many as fit in
// buffer before its terminator (see copy_units).
std::size_t characters(const Call& call, int k, std::span<char> buffer);
// The same for a string scalar, made a character array by the host's own char
// first; false, buffer untouched, when that fails.
bool string_characters(Call& call, int k, std::span<char> buffer, std::size_t& kept);
// A rows-by-columns double output in slot (from 0), handed to the host at once;
// each slot is made once a call.
std::span<double> create_output(Call& call, int slot, std::size_t rows,
                                std::size_t columns, bool zeroed);
// The host's own cap on the threads of a call; the largest unsigned where it
// keeps none.
unsigned host_thread_setting(Call& call);
// Hands over the user's interrupt (Ctrl-C), if one is pending: raises what the
// host raises for it there, as host_call does. The host's thread only; a host
// that documents no way to ask never raises.
void check_interrupt(Call& call);
// Lets go of what the call made before an error ends it.
void discard_outputs(Call& call);
// Raises the host error; returns only if the host lets it.
void raise(Call& call, const char* identifier, const char* text);
// Prints text and a line break on the host's console, the text as data, never
// as a format (the one remark, run/printed_lines.cpp, calls it).
void print_line(std::string_view text);

} // namespace access

// Stands for every character outside ASCII: no unit code holds it.
inline constexpr char not_ascii = '?';

// The host's own character units up to the first NUL, as many as fit in buffer
// before its terminator: ASCII kept, anything else '?'. The units are read as
// stored, never converted to a multibyte encoding, whose length nobody knows
// ahead.
template <class Unit>
std::size_t copy_units(const Unit* units, std::size_t n, std::span<char> buffer) {
  std::size_t kept = 0;
  if (units == nullptr)
    return 0;
  for (; kept < n && kept + 1 < buffer.size(); ++kept) {
    const auto c = static_cast<std::make_unsigned_t<Unit>>(units[kept]);
    if (c == 0)
      break;
    buffer[kept] = c < 0x80 ? static_cast<char>(c) : not_ascii;
  }
  return kept;
}

} // namespace tofspec::host
