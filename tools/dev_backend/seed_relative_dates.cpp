#include "tools/dev_backend/seed_relative_dates.h"

#include <charconv>
#include <optional>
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

}  // namespace

void resolveRelativeDates(Json& value, std::int64_t startWallMillis) {
  if (value.is_string()) {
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
