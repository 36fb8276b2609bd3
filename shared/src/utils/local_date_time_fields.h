#pragma once

#include <compare>
#include <optional>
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
// "Jan" .. "Dec" for 1..12.
[[nodiscard]] std::string_view shortMonthName(int month);

}  // namespace tessarel
