#pragma once
// What spectra print while they run beside one another: each thread's lines
// kept apart while it runs a block of spectra, then printed from the host's
// thread once the call's spectra are done, each distinct line once, with the
// spectra that printed it.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tofspec::host {

// Keeps text among the lines of the spectrum this thread runs, if it runs
// one, and says whether it did; otherwise the line goes to the host's console,
// as in a call of one spectrum. (No thread_local: some hosts' and tools'
// handling of thread-local storage in a library loaded at run time is not to
// be trusted.)
bool keep_line(std::string_view text);

// Keeps what this thread prints in lines while it lives.
class LineCapture {
public:
  explicit LineCapture(std::vector<std::string>& lines);
  ~LineCapture();
  LineCapture(const LineCapture&) = delete;
  LineCapture& operator=(const LineCapture&) = delete;
};

// The distinct lines that spectra printed, in the order of their first
// spectrum, each with how many printed it.
class Summary {
public:
  void add(const std::vector<std::string>& lines, std::size_t spectrum);
  // Takes in the lines of a later block of spectra.
  void merge(const Summary& later);
  void print() const;

private:
  struct Printed {
    std::string line;
    std::size_t count;
    std::size_t first;
    std::size_t last;
  };
  std::vector<Printed> printed_;
  std::unordered_map<std::string, std::size_t> index_;
};

// The lines of a spectrum that failed, as it printed them.
void print_lines(const std::vector<std::string>& lines);

} // namespace tofspec::host
