/*
 * Builds the time text from local date fields, padding hour and minute but not the day: 9 hours
 * and 7 minutes give "09:07" while day 5 stays "5".
 */
#include "shared/src/widgets/chat/state/chat_message_timestamp.h"

#include <optional>

#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string chatMessageTimestampText(const DateTime& timestamp) {
  const std::optional<LocalDateTimeFields> local = localDateTimeFields(timestamp);
  if (!local) return {};
  return std::to_string(local->day) + " " + std::string(shortMonthName(local->month)) + " " +
         std::to_string(local->year) + ", " + twoDigits(local->hour) + ":" + twoDigits(local->minute);
}

}  // namespace tessarel
