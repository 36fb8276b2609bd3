/*
 * Rewrites relative date texts inside a JSON value, in place, so that seed data stays current
 * whenever the backend starts. The walk goes down through arrays and objects, tries the month form
 * on each text before the day form, and leaves a text that fits neither untouched.
 */
#include "tools/dev_backend/seed_relative_dates.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel::devbackend {
namespace {

// The signed count of `text` = prefix, prefix + "+N" + unit or prefix + "-N" + unit, N at most `most`: 0 for the
// bare prefix; none for any other text.
std::optional<int> offsetOf(std::string_view text, std::string_view prefix, char unit, int most) {
  if (!text.starts_with(prefix)) return std::nullopt;
  text.remove_prefix(prefix.size());
  if (text.empty()) return 0;
  // The shortest offset is a sign, one digit and the unit. Without the unit check "@today+2m"
  // would pass as days.
  if (text.size() < 3 || (text.front() != '+' && text.front() != '-') || text.back() != unit) return std::nullopt;
  int count = 0;
  const std::string_view digits = text.substr(1, text.size() - 2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // Stray characters and numbers too large for an int also make the text an ordinary one.
  if (error != std::errc() || end != digits.data() + digits.size() || count > most) return std::nullopt;
  return text.front() == '-' ? -count : count;
}

// "2026-03": the local month of `startWallMillis` moved by `offset` months.
std::string periodKey(std::int64_t startWallMillis, int offset) {
  const std::optional<LocalDateTimeFields> today =
      localDateTimeFields(DateTime::fromMicrosecondsSinceEpoch(startWallMillis * 1000, true));
  // Counts months from year 0 so that years carry over: 2026-03 is 24314, ten more make 24324,
  // which is 2027-01.
  const int base = today ? today->year * 12 + today->month - 1 : 1970 * 12;
  const int shifted = base + offset;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", shifted / 12, shifted % 12 + 1);
  return text;
}

}  // namespace

void resolveRelativeDates(Json& value, std::int64_t startWallMillis) {
  if (value.is_string()) {
    if (const std::optional<int> months = offsetOf(value.get_ref<const std::string&>(), "@month", 'm', 120)) {
      value = periodKey(startWallMillis, *months);
      return;
    }
    const std::optional<int> offset = offsetOf(value.get_ref<const std::string&>(), "@today", 'd', 3650);
    if (!offset) return;
    const std::optional<LocalDateTimeFields> today =
        localDateTimeFields(DateTime::fromMicrosecondsSinceEpoch(startWallMillis * 1000, true));
    if (!today) return;
    // The day may leave the month, such as 30 + 3 = 33, and DateTime::utc has to carry it over.
    value = DateTime::utc(today->year, today->month, today->day + *offset, 12).toIso8601Utc();
    return;
  }
  if (value.is_structured()) {
    // Iterating an object visits its values, so keys are not rewritten.
    for (Json& element : value) resolveRelativeDates(element, startWallMillis);
  }
}

}  // namespace tessarel::devbackend
