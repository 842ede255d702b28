#pragma once
// The texts a module may end a call with (tests/fuzz/modules.txt), and the check
// that an error text is one of them.

#include <string>
#include <string_view>
#include <vector>

namespace testhost {

struct ModuleTexts {
  std::string name;
  int inputs = -1; // -1: not in the table
  int outputs = -1;
  std::string usage, outputs_text;
  std::vector<std::string> names; // of the inputs, input 1 first
  std::vector<int> chars;
  std::vector<int> columns; // inputs whose row count is read
  std::vector<int> bins;    // inputs of one value per bin of input 1
  // How inputs map onto a matrix of spectra: one column for all or one per
  // spectrum; one value for all or one per spectrum; one value or vector that
  // all share.
  std::vector<int> abscissae, parameters, values, vectors;
  // Values a plain call takes for an input, by position (empty: none given).
  std::vector<std::vector<double>> plain;
  std::vector<std::string> prefixes, texts, words;
  bool blanks_after_status = true;

  bool is_char_input(int k) const;
  bool is_column_input(int k) const;
  bool is_bin_input(int k) const;
  bool is_abscissa(int k) const;
  bool is_parameter(int k) const;
  // One value (values) or one vector (vectors) that every spectrum shares.
  bool is_shared_value(int k) const;
  bool is_shared_vector(int k) const;
  // The name of input k; empty when the table gives none.
  std::string input_name(int k) const;
  // The values listed for a plain call of input k; empty when none are.
  const std::vector<double>& plain_values(int k) const;
};

// The table at path; a module without lines gets an entry with only its name.
std::vector<ModuleTexts> read_module_table(const std::string& path);
ModuleTexts module_texts(const std::string& path, std::string_view module);

// Empty when text is a text the module may raise in a call with nrhs inputs
// (its own texts, the shared argument texts, or a status message of one of its
// prefixes), else why not.
std::string unknown_text(const ModuleTexts& m, std::string_view text, int nrhs);
// Empty when identifier is tofspec:<module>:<one of the known reasons>.
std::string unknown_identifier(const ModuleTexts& m, std::string_view identifier);

} // namespace testhost
