#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// "UID: <id>" ("UID: -" for none) in 10 px monospace at half opacity. A press with an id puts it on the clipboard
// and then, while the label is still shown, shows the info toast "UID copied: <id>"; a press without one does
// nothing. The copy belongs to the label: once it goes, nothing more is shown.
class LineItemUidLabel : public Gtk::EventBox {
 public:
  LineItemUidLabel();

  void bind(std::string id, const ThemeData& theme);
  [[nodiscard]] std::string text() const { return label_.get_text(); }
  // Lets the label shrink to an ellipsis, as the id and modifier row wants.
  void setShrinks(bool shrinks);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  [[nodiscard]] static platform::Future<void> copy(LineItemUidLabel* label, platform::CancellationToken owner,
                                                   std::string id);

  Gtk::Label label_;
  std::string id_;
  platform::CancellationScope scope_;
};

// The id label (shrinking, ellipsised) and, when the item's last modifier has a name, 8 px further an icon and the
// name in 10 px italic at 40 % opacity.
class LineItemUidAndModifiedByRow : public Gtk::Box {
 public:
  LineItemUidAndModifiedByRow();

  void bind(const std::string& id, const LineItem& item, const ThemeData& theme);
  [[nodiscard]] LineItemUidLabel& uidLabel() { return uid_; }
  [[nodiscard]] std::string modifierText() const { return modifier_.get_visible() ? modifierName_.get_text() : ""; }

 private:
  LineItemUidLabel uid_;
  Gtk::Box modifier_;
  Gtk::Label* modifierIcon_;
  Gtk::Label modifierName_;
};

}  // namespace tessarel
