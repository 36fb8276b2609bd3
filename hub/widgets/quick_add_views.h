#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The quick-add sub-task row and its two pickers. Main loop only.
namespace cadix {

class QuickAddSubtaskController;

// A bordered chip with the chosen type's icon, label and a drop-down arrow; enabled it opens the allowed types in the
// popover ("quick_add_subtask_type_" + wire name). It stays shut with one allowed type. Named
// "quick_add_subtask_type_menu", tooltip "Type".
class QuickAddTypeMenu : public Gtk::EventBox {
 public:
  QuickAddTypeMenu(std::vector<tessarel::LineItemType> allowed, tessarel::LineItemType chosen, bool enabled,
                   std::function<void(tessarel::LineItemType)> onSelect);

  void open();
  [[nodiscard]] bool opens() const { return enabled_ && allowed_.size() > 1; }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  std::vector<tessarel::LineItemType> allowed_;
  tessarel::LineItemType chosen_;
  bool enabled_;
  std::function<void(tessarel::LineItemType)> onSelect_;
  tessarel::DecoratedBox chip_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
  Gtk::Label arrow_;
  tessarel::platform::CancellationScope scope_;
};

// A bordered chip with a calendar icon and the date in short form (or the placeholder in muted italics); a click
// picks, the close icon (shown with a date and a clear action) clears; disabled nothing reacts. Named
// "quick_date_chip_" + lower-case placeholder; the close "…_clear".
class QuickDateChip : public Gtk::EventBox {
 public:
  QuickDateChip(std::string placeholder, std::optional<tessarel::DateTime> date, bool enabled,
                std::function<void()> onPick, std::function<void()> onClear = {});

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  bool enabled_;
  std::function<void()> onPick_;
  std::function<void()> onClear_;
  tessarel::DecoratedBox chip_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
  std::unique_ptr<Gtk::EventBox> clear_;
  Gtk::Label clearIcon_;
};

// `QuickAddSubtaskRow`: adds a child under `parent` without a dialog, through QuickAddSubtaskController: the type
// menu, the title field ("quick_add_subtask_field_" + parent id, its hint by the type; Enter adds) and the add button
// ("quick_add_subtask_submit_" + parent id, "Add task" and so on; a spinner while creating), then the "Start" and
// "Due" chips, which pick through the date range editor in single mode (Save without a date changes nothing).
// While creating everything is disabled; a success empties the field and gives it the focus, a failure keeps the
// title and dates and shows the error toast. What is typed, picked and running is the parent's
// QuickAddSubtaskController, which the row binds. Nothing shows for a parent without allowed children. Main loop only;
// `container` outlives this.
class QuickAddSubtaskRow : public Gtk::Box {
 public:
  QuickAddSubtaskRow(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> parent,
                     std::string projectId);
  ~QuickAddSubtaskRow() override;

 private:
  void showState();
  void submit();
  void pick(bool start);

  // The parent's, in the container; it outlives the row.
  QuickAddSubtaskController* controller_ = nullptr;
  // What is typed goes to the controller; a fill of the field is not typing.
  sigc::connection typed_;
  Gtk::Box firstLine_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box typeHolder_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Entry field_;
  Gtk::Button submit_;
  Gtk::Spinner spinner_;
  Gtk::Box chips_{Gtk::ORIENTATION_HORIZONTAL, 8};
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
