#include "printed_lines.h"

#include "../access.h"
#include "../host_texts.h"
#include "../line.h"
#include "base/remark.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace tofspec::host {

namespace {

// The threads whose printed lines are being kept, each with where they go.
std::mutex capture_mutex;
std::vector<std::pair<std::thread::id, std::vector<std::string>*>> captures;
std::atomic<int> capturing{0};

} // namespace

LineCapture::LineCapture(std::vector<std::string>& lines) {
  const std::lock_guard<std::mutex> lock(capture_mutex);
  captures.emplace_back(std::this_thread::get_id(), &lines);
  ++capturing;
}

LineCapture::~LineCapture() {
  const std::lock_guard<std::mutex> lock(capture_mutex);
  const auto me = std::this_thread::get_id();
  captures.erase(std::find_if(captures.begin(), captures.end(),
                              [me](const auto& c) { return c.first == me; }));
  --capturing;
}

bool keep_line(std::string_view text) {
  if (capturing.load() == 0)
    return false;
  const std::lock_guard<std::mutex> lock(capture_mutex);
  const auto me = std::this_thread::get_id();
  for (const auto& [id, lines] : captures) {
    if (id == me) {
      lines->emplace_back(text);
      return true;
    }
  }
  return false;
}

void Summary::add(const std::vector<std::string>& lines, std::size_t spectrum) {
  for (const std::string& line : lines) {
    const auto [at, fresh] = index_.try_emplace(line, printed_.size());
    if (fresh) {
      printed_.push_back({line, 1, spectrum, spectrum});
    } else if (printed_[at->second].last != spectrum) {
      ++printed_[at->second].count;
      printed_[at->second].last = spectrum;
    }
  }
}

void Summary::merge(const Summary& later) {
  for (const Printed& p : later.printed_) {
    const auto [at, fresh] = index_.try_emplace(p.line, printed_.size());
    if (fresh)
      printed_.push_back(p);
    else
      printed_[at->second].count += p.count;
  }
}

void Summary::print() const {
  std::array<char, message_capacity> note;
  for (const Printed& p : printed_) {
    remark(p.line);
    Line line(note);
    if (p.count == 1)
      line << texts::frame::printed_by_one << static_cast<std::int64_t>(p.first + 1)
           << texts::frame::printed_alone;
    else
      line << texts::frame::printed_by << static_cast<std::int64_t>(p.count)
           << texts::frame::spectra_first << static_cast<std::int64_t>(p.first + 1)
           << texts::frame::printed_end;
    remark(note.data());
  }
}

void print_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    remark(line);
}

} // namespace tofspec::host

namespace tofspec {

void remark(std::string_view text) {
  // A spectrum of a matrix keeps its lines for the host's thread to print.
  if (host::keep_line(text))
    return;
  host::access::print_line(text);
}

} // namespace tofspec
