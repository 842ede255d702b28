#include "module_table.h"
#include "../../host/host_texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testhost {

namespace {

constexpr std::size_t status_length = 80;

constexpr std::array<std::string_view, 14> reasons = {
    "nargin",      "nargout",   "notNumeric", "notChar",    "notDouble",
    "tooManyRows", "notColumn", "tooShort",   "notMatched", "notAscending",
    "notFinite",   "options",   "status",     "internal"};

bool starts_with(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}

// Reads "K" at the front of s (decimal, no leading zero), removing it.
bool take_number(std::string_view& s, long& value) {
  std::size_t n = 0;
  while (n < s.size() && n < 12 && std::isdigit(static_cast<unsigned char>(s[n])))
    ++n;
  if (n == 0 || (n > 1 && s[0] == '0'))
    return false;
  value = std::stol(std::string(s.substr(0, n)));
  s.remove_prefix(n);
  return true;
}

std::string quoted(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  const auto first = rest.find('"'), last = rest.rfind('"');
  if (first == std::string::npos || last == first)
    throw std::runtime_error("module table: a text must stand in double quotes: " + rest);
  return rest.substr(first + 1, last - first - 1);
}

bool status_message_of(const ModuleTexts& m, std::string_view text) {
  if (text.size() != status_length)
    return false;
  for (const std::string& prefix : m.prefixes) {
    if (!starts_with(text, prefix))
      continue;
    std::string_view rest = text.substr(prefix.size());
    if (rest.size() < 7)
      continue;
    const std::string_view field = rest.substr(0, 6);
    rest.remove_prefix(6);
    bool number = field == "******";
    if (!number) {
      const auto digits = field.find_first_not_of(' ');
      std::string_view value =
          field.substr(digits == std::string_view::npos ? 6 : digits);
      if (!value.empty() && value[0] == '-')
        value.remove_prefix(1);
      number = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      });
    }
    if (!number)
      continue;
    if (m.blanks_after_status) {
      if (!starts_with(rest, "    "))
        continue;
      rest.remove_prefix(4);
    }
    if (rest.empty() || rest[0] != ')')
      continue;
    rest.remove_prefix(1);
    if (rest.find_first_not_of(' ') == std::string_view::npos)
      return true;
  }
  return false;
}

} // namespace

bool ModuleTexts::is_char_input(int k) const {
  return std::find(chars.begin(), chars.end(), k) != chars.end();
}

bool ModuleTexts::is_column_input(int k) const {
  return std::find(columns.begin(), columns.end(), k) != columns.end();
}

bool ModuleTexts::is_bin_input(int k) const {
  return std::find(bins.begin(), bins.end(), k) != bins.end();
}

std::string ModuleTexts::input_name(int k) const {
  return k >= 1 && static_cast<std::size_t>(k) <= names.size()
             ? names[static_cast<std::size_t>(k) - 1]
             : std::string();
}

bool ModuleTexts::is_abscissa(int k) const {
  return std::find(abscissae.begin(), abscissae.end(), k) != abscissae.end();
}

bool ModuleTexts::is_parameter(int k) const {
  return std::find(parameters.begin(), parameters.end(), k) != parameters.end();
}

bool ModuleTexts::is_shared_value(int k) const {
  return std::find(values.begin(), values.end(), k) != values.end();
}

bool ModuleTexts::is_shared_vector(int k) const {
  return std::find(vectors.begin(), vectors.end(), k) != vectors.end();
}

const std::vector<double>& ModuleTexts::plain_values(int k) const {
  static const std::vector<double> none;
  return k >= 1 && static_cast<std::size_t>(k) <= plain.size()
             ? plain[static_cast<std::size_t>(k) - 1]
             : none;
}

std::vector<ModuleTexts> read_module_table(const std::string& path) {
  std::ifstream file(path);
  if (!file)
    throw std::runtime_error("module table: cannot read " + path);
  std::vector<ModuleTexts> table;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string name, key;
    if (!(in >> name) || name[0] == '#' || !(in >> key))
      continue;
    auto at = std::find_if(table.begin(), table.end(),
                           [&](const ModuleTexts& m) { return m.name == name; });
    if (at == table.end()) {
      table.push_back(ModuleTexts{});
      table.back().name = name;
      at = table.end() - 1;
    }
    ModuleTexts& m = *at;
    if (key == "counts") {
      in >> m.inputs >> m.outputs;
    } else if (key == "usage") {
      m.usage = quoted(in);
    } else if (key == "outputs") {
      m.outputs_text = quoted(in);
    } else if (key == "names") {
      for (std::string n; in >> n;)
        m.names.push_back(n);
    } else if (key == "chars") {
      for (int k; in >> k;)
        m.chars.push_back(k);
    } else if (key == "columns") {
      for (int k; in >> k;)
        m.columns.push_back(k);
    } else if (key == "bins") {
      for (int k; in >> k;)
        m.bins.push_back(k);
    } else if (key == "abscissae") {
      for (int k; in >> k;)
        m.abscissae.push_back(k);
    } else if (key == "parameters") {
      for (int k; in >> k;)
        m.parameters.push_back(k);
    } else if (key == "values") {
      for (int k; in >> k;)
        m.values.push_back(k);
    } else if (key == "vectors") {
      for (int k; in >> k;)
        m.vectors.push_back(k);
    } else if (key == "plain") {
      int k = 0;
      if (!(in >> k) || k < 1)
        throw std::runtime_error("module table: plain needs an input position: " + line);
      if (m.plain.size() < static_cast<std::size_t>(k))
        m.plain.resize(static_cast<std::size_t>(k));
      for (double v; in >> v;)
        m.plain[static_cast<std::size_t>(k) - 1].push_back(v);
    } else if (key == "prefix") {
      m.prefixes.push_back(quoted(in));
    } else if (key == "field") {
      std::string value;
      in >> value;
      m.blanks_after_status = value != "no_blanks";
    } else if (key == "text") {
      m.texts.push_back(quoted(in));
    } else if (key == "word") {
      m.words.push_back(quoted(in));
    } else {
      throw std::runtime_error("module table: unknown key " + key + " in: " + line);
    }
  }
  return table;
}

ModuleTexts module_texts(const std::string& path, std::string_view module) {
  for (ModuleTexts& m : read_module_table(path))
    if (m.name == module)
      return m;
  ModuleTexts m;
  m.name = module;
  return m;
}

std::string unknown_text(const ModuleTexts& m, std::string_view text, int nrhs) {
  if (text.empty())
    return "empty error text";
  if ((m.inputs >= 0 && text == m.usage) || (m.outputs >= 0 && text == m.outputs_text) ||
      text == tofspec::texts::frame::out_of_memory)
    return {};
  if (std::find(m.texts.begin(), m.texts.end(), text) != m.texts.end())
    return {};
  if (status_message_of(m, text))
    return {};
  std::string_view rest = text;
  long k = 0;
  // A spectrum of a matrix that failed: its own text behind its number.
  if (starts_with(rest, tofspec::texts::frame::spectrum)) {
    rest.remove_prefix(std::string_view(tofspec::texts::frame::spectrum).size());
    if (!take_number(rest, k) || k < 1 ||
        !starts_with(rest, tofspec::texts::frame::spectrum_end))
      return "malformed spectrum number";
    rest.remove_prefix(std::string_view(tofspec::texts::frame::spectrum_end).size());
    return unknown_text(m, rest, nrhs);
  }
  if (starts_with(rest, tofspec::texts::frame::input)) {
    rest.remove_prefix(std::string_view(tofspec::texts::frame::input).size());
    if (!take_number(rest, k) || k < 1 || k > nrhs)
      return "names an input that the call does not have";
    const bool is_char = m.is_char_input(static_cast<int>(k));
    if (rest == tofspec::texts::frame::not_numeric && !is_char)
      return {};
    if (rest == tofspec::texts::frame::not_char && is_char)
      return {};
    if (rest == tofspec::texts::frame::too_many_rows)
      return {};
    if (starts_with(rest, tofspec::texts::frame::not_column)) {
      rest.remove_prefix(std::string_view(tofspec::texts::frame::not_column).size());
      // 1-by-N, then any further dimensions: 1-by-1-by-11.
      long n = 0, product = 1;
      if (!(take_number(rest, n) && n == 1))
        return "malformed column text";
      while (starts_with(rest, tofspec::texts::frame::by)) {
        rest.remove_prefix(std::string_view(tofspec::texts::frame::by).size());
        if (!take_number(rest, n))
          return "malformed column text";
        product *= n;
      }
      const std::string hint = tofspec::texts::frame::pass +
                               m.input_name(static_cast<int>(k)) +
                               tofspec::texts::frame::as_column;
      if (!(product > 1 && rest == hint))
        return "malformed column text";
      if (m.inputs >= 0 && !m.is_column_input(static_cast<int>(k)))
        return "a row refused where no row count is read";
      return {};
    }
    if (starts_with(rest, tofspec::texts::frame::at_least)) {
      rest.remove_prefix(std::string_view(tofspec::texts::frame::at_least).size());
      long n = 0;
      if (take_number(rest, n) && n > 0 && rest == tofspec::texts::frame::elements)
        return {};
      return "malformed length text";
    }
    // The shapes of a matrix of spectra: "must be 9-by-7 (it is 9-by-6).",
    // "must have 1 or 7 columns (it has 3).", "must have 0, 1 or 7 elements
    // (it has 2).", "must have 9 rows (it has 8).".
    const auto counts = [&](std::string_view lead, std::string_view unit) {
      std::string_view r = rest;
      long n = 0, has = 0;
      if (!starts_with(r, lead))
        return false;
      r.remove_prefix(lead.size());
      if (!take_number(r, n) || !starts_with(r, unit))
        return false;
      r.remove_prefix(unit.size());
      return take_number(r, has) && has != n && r == tofspec::texts::frame::close;
    };
    // One column or element where the call has one spectrum or all share it:
    // "must have 1 element (it has 3); for 3 spectra, give y and e 3 columns.",
    // "must have 1 column (it has 3); every spectrum shares it.".
    for (const std::string_view lead :
         {tofspec::texts::frame::one_column, tofspec::texts::frame::one_element}) {
      if (!starts_with(rest, lead))
        continue;
      std::string_view r = rest.substr(lead.size());
      long has = 0, spectra = 0, columns = 0;
      if (!take_number(r, has) || has < 2)
        return "malformed one-column text";
      if (r == tofspec::texts::frame::shared_by_all &&
          lead == tofspec::texts::frame::one_column &&
          (m.is_shared_value(static_cast<int>(k)) ||
           m.is_shared_vector(static_cast<int>(k))))
        return {};
      const auto take = [&r](std::string_view piece) {
        if (!starts_with(r, piece))
          return false;
        r.remove_prefix(piece.size());
        return true;
      };
      if (take(tofspec::texts::frame::for_spectra) && take_number(r, spectra) &&
          take(tofspec::texts::frame::give_columns) && take_number(r, columns) &&
          r == tofspec::texts::frame::columns_end && spectra == has && columns == has &&
          (lead == tofspec::texts::frame::one_column
               ? m.is_abscissa(static_cast<int>(k))
               : m.is_parameter(static_cast<int>(k))))
        return {};
      return "malformed one-column text";
    }
    if (counts(tofspec::texts::frame::one_or, tofspec::texts::frame::columns_it_has) ||
        counts(tofspec::texts::frame::one_or, tofspec::texts::frame::elements_it_has) ||
        counts(tofspec::texts::frame::none_one_or,
               tofspec::texts::frame::elements_it_has) ||
        counts(tofspec::texts::frame::must_have, tofspec::texts::frame::rows_it_has))
      return {};
    if (starts_with(rest, tofspec::texts::frame::must_be) &&
        !starts_with(rest, tofspec::texts::frame::not_double) &&
        !starts_with(rest, tofspec::texts::frame::not_a_number) &&
        !starts_with(rest, tofspec::texts::frame::ascending_element)) {
      std::string_view r =
          rest.substr(std::string_view(tofspec::texts::frame::must_be).size());
      long a = 0, b = 0, c = 0, d = 0;
      const auto by = [&r](long& v) {
        if (!starts_with(r, tofspec::texts::frame::by))
          return false;
        r.remove_prefix(std::string_view(tofspec::texts::frame::by).size());
        return take_number(r, v);
      };
      if (take_number(r, a) && by(b) && starts_with(r, tofspec::texts::frame::it_is)) {
        r.remove_prefix(std::string_view(tofspec::texts::frame::it_is).size());
        if (take_number(r, c) && by(d) && r == tofspec::texts::frame::close &&
            (a != c || b != d))
          return {};
      }
      return "malformed matrix shape text";
    }
    if (starts_with(rest, tofspec::texts::frame::must_have)) {
      rest.remove_prefix(std::string_view(tofspec::texts::frame::must_have).size());
      long n = 0, has = 0;
      if (take_number(rest, n) &&
          starts_with(rest, tofspec::texts::frame::elements_it_has)) {
        rest.remove_prefix(
            std::string_view(tofspec::texts::frame::elements_it_has).size());
        if (take_number(rest, has) && has != n && rest == tofspec::texts::frame::close)
          return {};
      }
      return "malformed matching-length text";
    }
    if (starts_with(rest, tofspec::texts::frame::ascending_element)) {
      rest.remove_prefix(
          std::string_view(tofspec::texts::frame::ascending_element).size());
      long i = 0, before = 0;
      if (take_number(rest, i) && i > 0 &&
          starts_with(rest, tofspec::texts::frame::nan_or_below)) {
        rest.remove_prefix(std::string_view(tofspec::texts::frame::nan_or_below).size());
        if (take_number(rest, before) && before == i - 1 &&
            rest == tofspec::texts::frame::close)
          return {};
      }
      return "malformed ascending text";
    }
    if (rest == tofspec::texts::frame::not_a_number)
      return {};
    if (starts_with(rest, tofspec::texts::frame::nan_element)) {
      rest.remove_prefix(std::string_view(tofspec::texts::frame::nan_element).size());
      long i = 0;
      if (take_number(rest, i) && i > 0 && rest == tofspec::texts::frame::is_nan)
        return {};
      return "malformed NaN text";
    }
    if (starts_with(rest, " must ") && rest.size() > 7 && rest.back() == '.')
      return {};
  }
  return "not a known text of " + m.name;
}

std::string unknown_identifier(const ModuleTexts& m, std::string_view identifier) {
  const std::string head = "tofspec:" + m.name + ":";
  if (!starts_with(identifier, head))
    return "identifier does not start with " + head;
  const std::string_view why = identifier.substr(head.size());
  if (std::find(reasons.begin(), reasons.end(), why) == reasons.end())
    return "unknown reason in identifier";
  return {};
}

} // namespace testhost
