#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/widgets/date_range_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Widget;
}

// The module's one date dialog and the chip that opens it. Main loop only.
namespace cadix {

struct DateRangeEditorOptions {
  std::optional<tessarel::DateTime> initialStart;
  DateRangeEditorMode mode = DateRangeEditorMode::range;
  // None: "Task dates" in range mode, "Select date" in single mode.
  std::optional<std::string> title;
};

// A modal card over the window: the endpoint pills, the month, the grid and the summary, with "Clear", "Cancel" and
// "Save". Completes with the result on Save, none on Cancel or a tap outside. `initialDue` is the date edited in single
// mode. Names: "date_range_editor", "date_range_editor_title", "date_range_pill_start" / "_due" / "_date" (their
// close "…_clear"), "date_range_previous_month", "date_range_next_month", "date_range_month_label",
// "date_range_weekday_<i>", "date_range_day_<yyyy-mm-dd>", "date_range_summary", "date_range_clear",
// "date_range_cancel", "date_range_save".
[[nodiscard]] tessarel::platform::Future<std::optional<DateRangeEditResult>> showDateRangeEditor(
    Gtk::Widget& context, std::optional<tessarel::DateTime> initialDue, DateRangeEditorOptions options = {});

// "date_range_day_2025-01-05".
[[nodiscard]] std::string dateRangeDayName(const CalendarDay& day);

// The dates on a chip tinted by how due it is; a tap opens the editor and a changed result goes to
// `onChange`, which the chip waits for. Named "date_range_chip"; the text "date_range_chip_label".
class DateRangeChip : public Gtk::EventBox {
 public:
  using OnChange = std::function<tessarel::platform::Future<void>(DateRangeEditResult)>;
  DateRangeChip(std::optional<tessarel::DateTime> start, std::optional<tessarel::DateTime> due, OnChange onChange);

  void open();

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  [[nodiscard]] static tessarel::platform::Future<void> editing(DateRangeChip* self,
                                                                tessarel::platform::CancellationToken token);

  std::optional<tessarel::DateTime> start_;
  std::optional<tessarel::DateTime> due_;
  OnChange onChange_;
  bool busy_ = false;
  tessarel::DecoratedBox chip_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
