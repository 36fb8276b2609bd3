/*
 * Does calendar arithmetic on std::chrono day counts and goes through the local time zone only
 * where an instant is involved. Instants are held as microseconds since the epoch while GLib's
 * conversions here work in whole seconds, so the fraction is set aside and added back. Where GLib
 * cannot represent a time, the functions fall back to UTC or plain day arithmetic instead of
 * failing. GLib objects are reference counted by hand, so each path must release what it created.
 */
#include "shared/src/utils/civil_date.h"

#include <glib.h>

#include <cstdint>
#include <optional>

#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

CivilDate civilDate(int year, int month, int day) {
  using namespace std::chrono;
  const int monthIndex = month - 1;
  // Integer division cuts toward zero, so negative indexes need their own formula to round down.
  // Month 0 has index -1, carries -1 year and leaves index 11: December of the year before.
  const int carriedYears = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const int inYear = monthIndex - carriedYears * 12;
  const sys_days first{std::chrono::year{year + carriedYears} / std::chrono::month{static_cast<unsigned>(inYear + 1)} /
                       std::chrono::day{1}};
  // Counting from the first of the month lets any day number roll over: 30 February 2024 is 1
  // February plus 29 days, which is 1 March.
  return CivilDate{first + days{day - 1}};
}

CivilDate addDays(const CivilDate& date, int days) {
  return CivilDate{std::chrono::sys_days{date} + std::chrono::days{days}};
}

int isoWeekday(const CivilDate& date) {
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.iso_encoding());
}

CivilDate localDate(const DateTime& instant) {
  if (const std::optional<LocalDateTimeFields> fields = localDateTimeFields(instant))
    return civilDate(fields->year, fields->month, fields->day);
  // Outside GLib's range only for instants thousands of years away: their UTC date is as good.
  return CivilDate{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::microseconds>{std::chrono::microseconds{instant.microsecondsSinceEpoch()}})};
}

CivilDate dateAsRead(const DateTime& instant) {
  if (!instant.isUtc()) return localDate(instant);
  // Floor, not truncation: one microsecond before the epoch belongs to 31 December 1969, not to 1
  // January 1970.
  return CivilDate{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::microseconds>{std::chrono::microseconds{instant.microsecondsSinceEpoch()}})};
}

int daysBetween(const CivilDate& from, const CivilDate& to) {
  return static_cast<int>((std::chrono::sys_days{to} - std::chrono::sys_days{from}).count());
}

int wholeLocalDaysBetween(const DateTime& from, const DateTime& to) {
  // The difference in dates is at most one day too far from zero; the rest of the function decides
  // whether the last day was completed.
  int days = daysBetween(localDate(from), localDate(to));
  if (days == 0) return 0;
  GTimeZone* zone = g_time_zone_new_local();
  GDateTime* start = g_date_time_new_from_unix_utc(from.microsecondsSinceEpoch() / 1'000'000);
  GDateTime* startLocal = start ? g_date_time_to_timezone(start, zone) : nullptr;
  // g_date_time_add_days keeps the wall-clock time of day across a daylight-saving change.
  GDateTime* reached = startLocal ? g_date_time_add_days(startLocal, days) : nullptr;
  if (reached) {
    // Both / and % cut toward zero, so seconds and remainder add up to the original instant before
    // 1970 as well. When `reached` is null, the plain date difference stands.
    const std::int64_t reachedMicros =
        g_date_time_to_unix(reached) * 1'000'000 + from.microsecondsSinceEpoch() % 1'000'000;
    if (days > 0 && to.microsecondsSinceEpoch() < reachedMicros) --days;
    // From Wednesday 10:00 to Tuesday 11:00 the dates differ by -1, but going back a full day
    // reaches Tuesday 10:00, which `to` has not passed, so the result is 0.
    if (days < 0 && to.microsecondsSinceEpoch() > reachedMicros) ++days;
  }
  if (reached) g_date_time_unref(reached);
  if (startLocal) g_date_time_unref(startLocal);
  if (start) g_date_time_unref(start);
  g_time_zone_unref(zone);
  return days;
}

DateTime addLocalDays(const DateTime& instant, int days) {
  const std::int64_t micros = instant.microsecondsSinceEpoch();
  // Rounds down so that the fraction is never negative: -1 microsecond becomes second -1 with a
  // fraction of 999,999.
  const std::int64_t wholeSeconds = micros >= 0 ? micros / 1'000'000 : -((-micros + 999'999) / 1'000'000);
  const std::int64_t fraction = micros - wholeSeconds * 1'000'000;
  GTimeZone* zone = g_time_zone_new_local();
  GDateTime* start = g_date_time_new_from_unix_utc(wholeSeconds);
  GDateTime* startLocal = start ? g_date_time_to_timezone(start, zone) : nullptr;
  // g_date_time_add_days keeps the wall-clock time of day across a daylight-saving change.
  GDateTime* reached = startLocal ? g_date_time_add_days(startLocal, days) : nullptr;
  // Without a GLib result each day counts as exactly 24 hours. The 64-bit factor keeps the product
  // from overflowing int.
  const DateTime result =
      reached ? DateTime::fromMicrosecondsSinceEpoch(g_date_time_to_unix(reached) * 1'000'000 + fraction, false)
              : DateTime::fromMicrosecondsSinceEpoch(micros + std::int64_t{days} * 86'400'000'000, false);
  if (reached) g_date_time_unref(reached);
  if (startLocal) g_date_time_unref(startLocal);
  if (start) g_date_time_unref(start);
  g_time_zone_unref(zone);
  return result;
}

DateTime localMidnight(const CivilDate& date) {
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int day = static_cast<int>(static_cast<unsigned>(date.day()));
  GTimeZone* zone = g_time_zone_new_local();
  // GLib moves a local time inside a gap to the first valid one after it.
  GDateTime* local = g_date_time_new(zone, year, month, day, 0, 0, 0);
  g_time_zone_unref(zone);
  // GLib returns null for years outside 1 to 9999; UTC midnight of the date stands in there.
  if (!local) return DateTime::utc(year, month, day);
  const DateTime midnight = DateTime::fromMicrosecondsSinceEpoch(g_date_time_to_unix(local) * 1'000'000, false);
  g_date_time_unref(local);
  return midnight;
}

std::string dayMonthYearText(const CivilDate& date) {
  return std::to_string(static_cast<unsigned>(date.day())) + "/" + std::to_string(static_cast<unsigned>(date.month())) +
         "/" + std::to_string(static_cast<int>(date.year()));
}

}  // namespace tessarel
