#pragma once

#include <string>

#include "shared/src/utils/date_time.h"

namespace tessarel {

// The compact date of a message row, against the clock's now, in local time and the current locale: "now" under a
// minute, "<n>m" under an hour (also across midnight), then by calendar days: the time of day today (and for a time
// in the future), "Yesterday", the short weekday up to six days back, else month and day, with the year when it is
// not this year. Main loop only.
[[nodiscard]] std::string formatMailboxListDate(const DateTime& timestamp);

// The full date of a message header in local time: the locale's date with short weekday and month, a blank, then
// hour and minute in the locale's clock ("Tue, Jan 5, 2021 3:04 PM" in English). Main loop only.
[[nodiscard]] std::string formatMailboxDetailDate(const DateTime& timestamp);

}  // namespace tessarel
