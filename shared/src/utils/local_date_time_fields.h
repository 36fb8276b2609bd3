#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// The calendar fields of an instant in the system's local time zone, for texts that the Parts spell out in English
// whatever the locale ("5 Mar 2024, 15:07").
struct LocalDateTimeFields {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;
  int minute = 0;
  // Field by field, which is the order in time.
  auto operator<=>(const LocalDateTimeFields&) const = default;
};

// None when GLib cannot place the instant in local time (far outside its range). Whole seconds, rounded down.
[[nodiscard]] std::optional<LocalDateTimeFields> localDateTimeFields(const DateTime& value);
// The fields in the zone the instant was read in: UTC for a time read with a zone designator, else local time.
[[nodiscard]] std::optional<LocalDateTimeFields> dateTimeFieldsAsRead(const DateTime& value);
// "Jan" .. "Dec" for 1..12.
[[nodiscard]] std::string_view shortMonthName(int month);
// "Mar 5, 2025": the month's short name, the day and the year, as the dates of cards, sidebars and pickers read.
[[nodiscard]] std::string monthDayYearText(int year, int month, int day);
// "January" .. "December" for 1..12.
[[nodiscard]] std::string_view fullMonthName(int month);

// How old `time` reads on a card: the whole 24-hour periods from `time` to `now`, cut toward zero (calendar days
// play no part); 0 gives `today`, 1 `yesterday`, any other count below 7 "<n>d ago" (a time a day or more ahead
// gives a negative count), from 7 on the local date of `time` as day/month/year without leading zeros ("5/3/2024").
[[nodiscard]] std::string relativeDaysText(const DateTime& time, const DateTime& now, std::string_view today,
                                           std::string_view yesterday);
// The updated date as the assessment and project cards write it: "Today", "Yesterday", "<n>d ago", then
// day/month/year.
[[nodiscard]] std::string formatAssessmentCardDate(const DateTime& date, const DateTime& now);

}  // namespace tessarel
