#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/decorated_box.h"

// The quick-add sub-task row's two pickers. Main loop only.
namespace cadix {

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

}  // namespace cadix
