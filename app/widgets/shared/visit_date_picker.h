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

struct VisitDatePickerOptions {
  // The day the calendar opens on.
  DateTime shown = localNow();
  // The days that "OK" takes, both included; outside them it is disabled.
  DateTime first;
  DateTime last;
  // The card is "<name>_date_picker", its parts "<name>_calendar", "<name>_date_cancel" and "<name>_date_ok".
  std::string name = "assessment_creation";
};

// The picker of the day an assessment's site was visited, for the assessment dialogs, over the dialog: a calendar with
// "Cancel" and "OK". Completes with the picked local day, none when cancelled or dismissed. Main loop only.
[[nodiscard]] platform::Future<std::optional<DateTime>> showVisitDatePicker(Gtk::Widget& context,
                                                                            VisitDatePickerOptions options);

}  // namespace tessarel
