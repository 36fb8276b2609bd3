#include "hub/utils/format_updated_at.h"

#include "platform/async/clock.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string timeOf(const tessarel::LocalDateTimeFields& local) {
  const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
  return std::to_string(hour) + ":" + twoDigits(local.minute) + (local.hour < 12 ? " AM" : " PM");
}

}  // namespace

std::string formatTime(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(moment);
  return local ? timeOf(*local) : std::string();
}

std::string formatMonthDay(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local = tessarel::localDateTimeFields(moment);
  return local ? std::string(tessarel::shortMonthName(local->month)) + " " + std::to_string(local->day) : std::string();
}

std::string formatUpdatedAt(const std::optional<tessarel::DateTime>& moment) {
  const std::optional<tessarel::LocalDateTimeFields> local =
      moment ? tessarel::localDateTimeFields(*moment) : std::nullopt;
  if (!local) return "Updated unknown";
  const std::optional<tessarel::LocalDateTimeFields> now = tessarel::localDateTimeFields(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true));
  std::string date = std::string(tessarel::shortMonthName(local->month)) + " " + std::to_string(local->day);
  if (!now || now->year != local->year) date += ", " + std::to_string(local->year);
  return "Updated " + date + ", " + timeOf(*local);
}

std::string formatDayMonthYear(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::dateTimeFieldsAsRead(moment);
  if (!fields) return std::string();
  return twoDigits(fields->day) + "/" + twoDigits(fields->month) + "/" + std::to_string(fields->year);
}

std::string formatRelativeTime(const tessarel::DateTime& moment, const tessarel::DateTime& now) {
  constexpr std::int64_t kMinute = 60;
  constexpr std::int64_t kHour = 60 * kMinute;
  constexpr std::int64_t kDay = 24 * kHour;
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - moment.microsecondsSinceEpoch()) / 1000000;
  if (seconds < kMinute) return "just now";
  if (seconds < kHour) return std::to_string(seconds / kMinute) + "m ago";
  if (seconds < kDay) return std::to_string(seconds / kHour) + "h ago";
  if (seconds < 7 * kDay) return std::to_string(seconds / kDay) + "d ago";
  return formatDayMonthYear(moment);
}

std::string formatHours(double seconds) { return tessarel::formatFixed(seconds / 3600.0, 1) + "h"; }

}  // namespace cadix
