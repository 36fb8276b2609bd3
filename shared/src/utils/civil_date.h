#pragma once

#include <chrono>
#include <string>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// Calendar dates without a time of day, for day arithmetic that must not move with daylight saving: a plain
// std::chrono::year_month_day, always valid once made here.
using CivilDate = std::chrono::year_month_day;

// The date of `year`, `month` and `day` with the calendar's carry: a month outside 1..12 moves the year, a day
// beyond the month's end rolls into the following months and day 0 is the last day of the month before.
[[nodiscard]] CivilDate civilDate(int year, int month, int day);
[[nodiscard]] CivilDate addDays(const CivilDate& date, int days);
// Monday 1 .. Sunday 7.
[[nodiscard]] int isoWeekday(const CivilDate& date);
// The local calendar date of `instant`.
[[nodiscard]] CivilDate localDate(const DateTime& instant);
// The calendar date `instant` carries as it was read: its UTC date for a time read with a zone designator or
// offset, its local date otherwise.
[[nodiscard]] CivilDate dateAsRead(const DateTime& instant);
// The calendar days from `from` to `to`, negative when `to` is earlier; daylight saving plays no part.
[[nodiscard]] int daysBetween(const CivilDate& from, const CivilDate& to);
// The whole local calendar days from `from` to `to`, each day ending at `from`'s local time of day, cut toward zero:
// 10:00 one day to 09:59 the next is 0 and to 10:00 the next is 1, however long daylight saving makes that day.
[[nodiscard]] int wholeLocalDaysBetween(const DateTime& from, const DateTime& to);
// `days` local calendar days after `instant` at the same local time of day, however long daylight saving makes
// the days between; the result is local time.
[[nodiscard]] DateTime addLocalDays(const DateTime& instant, int days);
// Local midnight of `date`, or the first local time after it where midnight falls in a daylight-saving gap.
[[nodiscard]] DateTime localMidnight(const CivilDate& date);
// "31/7/2026": day, month and year without leading zeros.
[[nodiscard]] std::string dayMonthYearText(const CivilDate& date);

}  // namespace tessarel
