/*
 * Turns instants, held as microseconds since the epoch, into calendar fields and short English
 * date texts. GLib supplies the local time zone, while instants marked UTC are split with
 * std::chrono alone. The relative text counts elapsed time first and needs the local fields only
 * for dates a week old or more.
 */
#include "shared/src/utils/local_date_time_fields.h"

#include <glib.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace tessarel {

std::optional<LocalDateTimeFields> localDateTimeFields(const DateTime& value) {
  const std::int64_t micros = value.microsecondsSinceEpoch();
  // Division truncates toward zero, so a negative remainder needs one second less: -1 microsecond
  // gives second -1, the last of the previous day, not second 0.
  const std::int64_t seconds = micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
  GDateTime* local = g_date_time_new_from_unix_local(seconds);
  if (!local) return std::nullopt;
  const LocalDateTimeFields fields{.year = g_date_time_get_year(local),
                                   .month = g_date_time_get_month(local),
                                   .day = g_date_time_get_day_of_month(local),
                                   .hour = g_date_time_get_hour(local),
                                   .minute = g_date_time_get_minute(local)};
  // The fields are plain integers already copied out, so the GLib object can go.
  g_date_time_unref(local);
  return fields;
}

std::optional<LocalDateTimeFields> dateTimeFieldsAsRead(const DateTime& value) {
  if (!value.isUtc()) return localDateTimeFields(value);
  using namespace std::chrono;
  const sys_time<microseconds> instant{microseconds(value.microsecondsSinceEpoch())};
  // floor rounds down before 1970 too, which keeps the time of day within 0 to 24 hours: -1
  // microsecond falls on 31 December 1969 at 23:59.
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<microseconds> time{instant - day};
  return LocalDateTimeFields{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day())),
                             static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())};
}

std::string_view fullMonthName(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                               "May",       "June",     "July",     "August",
                                                               "September", "October",  "November", "December"};
  // Any other month gives an empty view; the range check comes first because month - 1 would index
  // outside the table.
  return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : std::string_view();
}

std::string_view shortMonthName(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : std::string_view();
}

std::string monthDayYearText(int year, int month, int day) {
  return std::string(shortMonthName(month)) + " " + std::to_string(day) + ", " + std::to_string(year);
}

std::string relativeDaysText(const DateTime& time, const DateTime& now, std::string_view today,
                             std::string_view yesterday) {
  constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
  // Integer division truncates toward zero, as the days are counted.
  const std::int64_t days = (now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch()) / kMicrosPerDay;
  // Elapsed time decides, not midnight: 23 hours ago is still `today`, 36 hours ago is
  // `yesterday`.
  if (days == 0) return std::string(today);
  if (days == 1) return std::string(yesterday);
  if (days < 7) return std::to_string(days) + "d ago";
  const std::optional<LocalDateTimeFields> local = localDateTimeFields(time);
  // An instant that GLib cannot place gives an empty text.
  if (!local) return {};
  return std::to_string(local->day) + "/" + std::to_string(local->month) + "/" + std::to_string(local->year);
}

std::string formatAssessmentCardDate(const DateTime& date, const DateTime& now) {
  return relativeDaysText(date, now, "Today", "Yesterday");
}

}  // namespace tessarel
