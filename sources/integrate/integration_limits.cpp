#include "integrate/integration_limits.h"

#include "base/first_not_ascending.h"
#include "base/kernel_status.h"
#include "base/lower_index.h"
#include "base/remark.h"
#include "base/upper_index.h"

#include <cmath>

namespace tofspec {

std::int32_t LimitSearch::report() const {
  for (std::size_t i = 0; i < line_count; ++i)
    remark(lines[i]);
  return status;
}

LimitSearch integration_range(std::span<const double> x, std::optional<double> xlo,
                              std::optional<double> xhi, const LimitLines& lines) {
  LimitSearch s;
  const auto note = [&s](const char* line, std::int32_t status) {
    s.lines[s.line_count++] = line;
    s.status = status;
  };
  const auto fail = [&](const char* line) {
    note(line, kernel_failure);
    s.range.reset();
    return s;
  };
  if (xlo && xhi && *xlo > *xhi)
    return fail(lines.limits_reversed);
  const auto last = static_cast<std::int64_t>(x.size());
  IntegrationRange r{1, last, x.front(), x.back()};
  if (xlo) {
    r.ml = LOWER_INDEX_DP(x, *xlo);
    // Past the last of 2147483647 elements the 32-bit position wraps below 1.
    if (r.ml > last || r.ml < 1)
      return fail(lines.lower_above_data);
    if (x.front() > *xlo)
      note(lines.lower_below_data, integration_warning);
    else
      r.xa = *xlo;
  }
  if (xhi) {
    r.mu = UPPER_INDEX_DP(x, *xhi);
    if (r.mu == 0)
      return fail(lines.upper_below_data);
    if (x.back() < *xhi)
      note(lines.upper_above_data, integration_warning);
    else
      r.xb = *xhi;
  }
  s.range = r;
  return s;
}

bool ascends_outside(std::span<const double> x, const IntegrationRange& r) {
  const auto up_to = x.first(static_cast<std::size_t>(r.ml));
  const auto from = x.subspan(static_cast<std::size_t>(r.mu - 1));
  return first_not_ascending(up_to) == up_to.size() &&
         first_not_ascending(from) == from.size();
}

bool ascends_between(std::span<const double> x, std::int64_t ml, std::int64_t mu) {
  const auto part =
      x.subspan(static_cast<std::size_t>(ml - 1), static_cast<std::size_t>(mu - ml + 1));
  return first_not_ascending(part) == part.size();
}

bool ascends_between(std::span<const double> x, std::int64_t ml, std::int64_t mu,
                     std::uint64_t signs, double sums) {
  const bool suspect = (signs >> 63) != 0 || std::isnan(sums);
  return !suspect || ml >= mu || ascends_between(x, ml, mu);
}

} // namespace tofspec
