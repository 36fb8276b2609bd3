/*
 * Turns a timestamp into the text shown for a message, either short and relative to the present or
 * in full. The short form runs through tiers from young to old and returns at the first that fits:
 * elapsed time decides below an hour, local calendar days after that. The order of the checks
 * matters, because a later tier relies on the earlier ones having ruled out younger times.
 */
#include "shared/src/mailbox/widgets/mailbox_dates.h"

#include <cstdint>
#include <optional>

#include "platform/async/clock.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {
namespace {

constexpr std::int64_t kMicrosPerMinute = 60'000'000;

// Days since 1970-01-01 of a calendar date.
std::int64_t dayNumber(const LocalDateTimeFields& date) {
  // Both dates are taken as UTC midnights, which lie exact multiples of 24 hours apart, so the
  // division leaves no remainder: 1970-01-03 gives 2.
  return DateTime::utc(date.year, date.month, date.day).microsecondsSinceEpoch() / (24 * 60 * kMicrosPerMinute);
}

}  // namespace

std::string formatMailboxListDate(const DateTime& timestamp) {
  const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
  const std::int64_t elapsed = now.microsecondsSinceEpoch() - timestamp.microsecondsSinceEpoch();
  if (elapsed < 0) return formatDateSkeleton(timestamp, "jm");
  const std::int64_t minutes = elapsed / kMicrosPerMinute;
  if (minutes < 1) return "now";
  if (minutes < 60) return std::to_string(minutes) + "m";
  const std::optional<LocalDateTimeFields> today = localDateTimeFields(now);
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(timestamp);
  if (!today || !day) return formatDateSkeleton(timestamp, "yMMMd");
  // Calendar days rather than 24-hour periods: across a change to daylight saving time two midnights lie 23 hours
  // apart, and yesterday's message must still read "Yesterday".
  const std::int64_t days = dayNumber(*today) - dayNumber(*day);
  if (days <= 0) return formatDateSkeleton(timestamp, "jm");
  if (days == 1) return "Yesterday";
  // Stops at six days, since a message seven days old would carry today's own weekday name.
  if (days < 7) return formatDateSkeleton(timestamp, "E");
  return formatDateSkeleton(timestamp, day->year == today->year ? "MMMd" : "yMMMd");
}

std::string formatMailboxDetailDate(const DateTime& timestamp) {
  return formatDateSkeleton(timestamp, "yMMMEd") + " " + formatDateSkeleton(timestamp, "jm");
}

}  // namespace tessarel
