#include "hub/utils/format_updated_at.h"

#include "platform/async/clock.h"
#include "shared/src/utils/local_date_time_fields.h"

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

}  // namespace cadix
