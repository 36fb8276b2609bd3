#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct DatePickerOptions {
  // The day the calendar opens on.
  DateTime shown = localNow();
  // The days that "OK" takes, both included; outside them it is disabled.
  DateTime first;
  DateTime last;
  // The card is "<name>_date_picker", its parts "<name>_calendar", "<name>_date_cancel" and "<name>_date_ok".
  std::string name = "assessment_creation";
  // A line above the calendar ("<name>_date_help"); none when empty.
  std::string helpText;
};

// The one day picker, over the dialog that asks: a calendar with "Cancel" and "OK", which takes only the days from
// `first` to `last` (GTK's calendar has no bounds of its own). Completes with the picked local day, none when
// cancelled or dismissed. Main loop only.
[[nodiscard]] platform::Future<std::optional<DateTime>> showDatePicker(Gtk::Widget& context, DatePickerOptions options);

// A time of day, 00:00 to 23:59.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
};

struct TimePickerOptions {
  TimeOfDay shown{9, 0};
  // The card is "<name>_time_picker", its fields "<name>_hour" and "<name>_minute", its buttons "<name>_time_cancel"
  // and "<name>_time_ok".
  std::string name = "time";
};

// The one time field, as GTK has none: hour and minute with "Cancel" and "OK" over the dialog that asks. Completes
// with the time, none when cancelled or dismissed. Main loop only.
[[nodiscard]] platform::Future<std::optional<TimeOfDay>> showTimePicker(Gtk::Widget& context,
                                                                        TimePickerOptions options);

}  // namespace tessarel
