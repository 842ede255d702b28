#include "shapes.h"

#include "../host_texts.h"
#include "../line.h"

#include <cstdint>

namespace tofspec::host {

namespace {

// "; for 3 spectra, give y and e 3 columns.": one spectrum given the inputs of n.
template <std::size_t N> void broadcast_hint(Line<N>& line, std::int64_t n) {
  line << texts::frame::for_spectra << n << texts::frame::give_columns << n
       << texts::frame::columns_end;
}

} // namespace

bool check_shapes(const Module& module, Frame& call, CallShape& shape) {
  // Made only for a mismatch: every call of one spectrum passes here.
  std::array<char, message_capacity> message;
  const auto refuse = [&](int k) {
    Line line(message);
    line << texts::frame::input << k;
    return line;
  };
  const auto m = static_cast<std::int64_t>(shape.m);
  const bool one = shape.m == 1;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const Input& in = call.input(k);
    const auto rows = static_cast<std::int64_t>(in.rows);
    const auto columns = static_cast<std::int64_t>(in.columns);
    const auto elements = static_cast<std::int64_t>(in.elements());
    const auto i = static_cast<std::size_t>(k - 1);
    switch (role(module, k)) {
    case Role::shared:
      continue;
    case Role::shared_value:
    case Role::shared_vector:
      if (columns <= 1 || (role(module, k) == Role::shared_vector && rows <= 1))
        continue;
      refuse(k) << texts::frame::one_column << columns << texts::frame::shared_by_all;
      break;
    case Role::spectra:
      shape.exact |= 1U << k;
      // One spectrum reads e for y's elements, whatever its shape.
      if (k == shape.first_spectra || one || (in.rows == shape.y_rows && columns == m))
        continue;
      refuse(k) << texts::frame::must_be << static_cast<std::int64_t>(shape.y_rows)
                << texts::frame::by << m << texts::frame::it_is << rows
                << texts::frame::by << columns << texts::frame::close;
      break;
    case Role::abscissa:
      shape.exact |= 1U << k;
      if (shape.first_abscissa == 0)
        shape.first_abscissa = k;
      shape.per_spectrum[i] = !one && columns == m;
      // An r-by-0 x of one spectrum is too short, which its lengths say.
      if (columns == 1 || columns == m || (one && columns == 0))
        continue;
      if (one) {
        auto line = refuse(k);
        line << texts::frame::one_column << columns;
        broadcast_hint(line, columns);
      } else {
        refuse(k) << texts::frame::one_or << m << texts::frame::columns_it_has << columns
                  << texts::frame::close;
      }
      break;
    case Role::parameter:
    case Role::limit: {
      const bool limit = role(module, k) == Role::limit;
      // An empty limit is none, for every spectrum.
      shape.per_spectrum[i] = !one && elements == m && !(limit && elements == 0);
      if (elements == 1 || elements == m || (elements == 0 && (limit || one)))
        continue;
      if (one) {
        auto line = refuse(k);
        line << texts::frame::one_element << elements;
        broadcast_hint(line, elements);
      } else {
        refuse(k) << (limit ? texts::frame::none_one_or : texts::frame::one_or) << m
                  << texts::frame::elements_it_has << elements << texts::frame::close;
      }
      break;
    }
    }
    call.fail(Why::notMatched, message.data());
    return false;
  }
  shape.grids_shared = !shape.any_per_spectrum() ||
                       (module.grid_shared != nullptr && module.grid_shared(call));
  return true;
}

CallShape count_spectra(const Module& module, const Frame& call) {
  CallShape shape;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k)
    if (role(module, k) == Role::spectra) {
      shape.first_spectra = k;
      break;
    }
  const int y = shape.first_spectra;
  shape.y_rows = y == 0 ? 0 : call.input(y).rows;
  shape.m =
      y == 0 || call.input(y).elements() + shape.y_rows == 0 ? 1 : call.input(y).columns;
  return shape;
}

void spectrum_views(const Module& module, const Frame& call, const CallShape& shape,
                    std::size_t j, bool trim, std::array<Input, most_inputs>& views,
                    unsigned checked) {
  std::size_t spectra_trim = 0;
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Written in place: a copy built aside first cost a stalled reload of
    // every input for every spectrum.
    Input& v = views[i];
    v = call.input(k);
    // An input given once for all spectra reads the same for each: the
    // first spectrum's value checks hold for the others.
    v.checked = (j > 0 && role(module, k) != Role::spectra && !shape.per_spectrum[i]) ||
                (checked >> k & 1U) != 0;
    switch (role(module, k)) {
    case Role::shared:
    case Role::shared_value:
    case Role::shared_vector:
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
  }
  for (int k = 1; k <= std::min(call.input_count(), most_inputs); ++k) {
    if (role(module, k) != Role::spectra)
      continue;
    Input& v = views[static_cast<std::size_t>(k - 1)];
    if (v.data != nullptr && shape.m > 0)
      v.data += j * shape.y_rows;
    v.rows = shape.y_rows - std::min(spectra_trim, shape.y_rows);
    v.columns = 1;
  }
}

} // namespace tofspec::host
