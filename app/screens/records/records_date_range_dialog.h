#pragma once

#include <optional>
#include <utility>

#include "platform/async/future.h"
#include "shared/src/utils/date_time.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// A start and an end day, in local time at midnight.
using RecordsDateRange = std::pair<DateTime, DateTime>;

// The date range picker of the records toolbar ("records_date_range_dialog"), which GTK 3 lacks: two calendars, "From"
// ("records_date_from_calendar") and "To" ("records_date_to_calendar"), over the page, starting on `initial` or on
// today for both. "Save" ("records_date_range_save") takes days from 1 January 2000 to `lastDay` with the start not
// after the end; "Cancel" and a tap beside the card give none. Main loop only.
[[nodiscard]] platform::Future<std::optional<RecordsDateRange>> pickRecordsDateRange(
    Gtk::Widget& context, std::optional<RecordsDateRange> initial, DateTime today, DateTime lastDay);

}  // namespace tessarel
