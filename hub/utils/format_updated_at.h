#pragma once

#include <optional>
#include <string>

#include "shared/src/utils/date_time.h"

namespace cadix {

// The last-update text of the module's labels, in local time: "Updated Mar 3, 2:05 PM", with ", 2023" after the day
// when the year is not the current local year (the installed Clock's), "Updated unknown" for none.
[[nodiscard]] std::string formatUpdatedAt(const std::optional<tessarel::DateTime>& moment);

// "Mar 5": the local date's month abbreviation and day, no year; the short date of ticket cards and board cards.
[[nodiscard]] std::string formatMonthDay(const tessarel::DateTime& moment);

// "2:05 PM": the local hour on a 12-hour clock (0 gives 12), minutes padded to two digits.
[[nodiscard]] std::string formatTime(const tessarel::DateTime& moment);

// "05/03/2025": day, month and year of the moment's own fields as received (UTC stays UTC), day first.
[[nodiscard]] std::string formatDayMonthYear(const tessarel::DateTime& moment);

// How long ago `moment` was, in whole units cut toward zero: "just now" under a minute (the future too), "5m ago",
// "3h ago", "6d ago", from 7 days on formatDayMonthYear. Shared by the issue detail and the comment thread.
[[nodiscard]] std::string formatRelativeTime(const tessarel::DateTime& moment, const tessarel::DateTime& now);

// Seconds as hours with one decimal and "h": 5400 gives "1.5h".
[[nodiscard]] std::string formatHours(double seconds);

}  // namespace cadix
