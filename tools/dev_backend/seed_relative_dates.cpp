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

// The day offset of "@today", "@today+N d" or "@today-Nd"; none for any other text.
std::optional<int> offsetOf(std::string_view text) {
  constexpr std::string_view kPrefix = "@today";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  if (text.empty()) return 0;
  if (text.size() < 3 || (text.front() != '+' && text.front() != '-') || text.back() != 'd') return std::nullopt;
  int days = 0;
  const std::string_view digits = text.substr(1, text.size() - 2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), days);
  if (error != std::errc() || end != digits.data() + digits.size() || days > 3650) return std::nullopt;
  return text.front() == '-' ? -days : days;
}

// The month offset of "@month", "@month+Nm" or "@month-Nm"; none for any other text.
std::optional<int> monthOffsetOf(std::string_view text) {
  constexpr std::string_view kPrefix = "@month";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  if (text.empty()) return 0;
  if (text.size() < 3 || (text.front() != '+' && text.front() != '-') || text.back() != 'm') return std::nullopt;
  int months = 0;
  const std::string_view digits = text.substr(1, text.size() - 2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), months);
  if (error != std::errc() || end != digits.data() + digits.size() || months > 120) return std::nullopt;
  return text.front() == '-' ? -months : months;
}

// "2026-03": the local month of `startWallMillis` moved by `offset` months.
std::string periodKey(std::int64_t startWallMillis, int offset) {
  const std::optional<LocalDateTimeFields> today =
      localDateTimeFields(DateTime::fromMicrosecondsSinceEpoch(startWallMillis * 1000, true));
  const int base = today ? today->year * 12 + today->month - 1 : 1970 * 12;
  const int shifted = base + offset;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", shifted / 12, shifted % 12 + 1);
  return text;
}

}  // namespace

void resolveRelativeDates(Json& value, std::int64_t startWallMillis) {
  if (value.is_string()) {
    if (const std::optional<int> months = monthOffsetOf(value.get_ref<const std::string&>())) {
      value = periodKey(startWallMillis, *months);
      return;
    }
    const std::optional<int> offset = offsetOf(value.get_ref<const std::string&>());
    if (!offset) return;
    const std::optional<LocalDateTimeFields> today =
        localDateTimeFields(DateTime::fromMicrosecondsSinceEpoch(startWallMillis * 1000, true));
    if (!today) return;
    value = DateTime::utc(today->year, today->month, today->day + *offset, 12).toIso8601Utc();
    return;
  }
  if (value.is_structured()) {
    for (Json& element : value) resolveRelativeDates(element, startWallMillis);
  }
}

}  // namespace tessarel::devbackend
