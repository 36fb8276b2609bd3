#pragma once

// The main column's damage chips are named by their place in the tag order; tests find them as a user does, by the
// "UID: " line of the damage item they show.

#include <gtkmm/container.h>
#include <gtkmm/widget.h>

#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

inline bool showsUidLabel(Gtk::Widget& widget, const std::string& text) {
  if (auto* uid = dynamic_cast<LineItemUidLabel*>(&widget); uid && uid->text() == text) return true;
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (showsUidLabel(*child, text)) return true;
  }
  return false;
}

// The name of the chip under `root` showing the damage item `id`, "damage_tag_<index>", or "" while none does.
inline std::string damageChipName(Gtk::Widget& root, const std::string& id) {
  for (int index = 0;; ++index) {
    const std::string name = "damage_tag_" + std::to_string(index);
    Gtk::Widget* chip = findWidgetByName(root, name);
    if (!chip) return "";
    if (showsUidLabel(*chip, "UID: " + id)) return name;
  }
}

// A pointer tap on the chip of `id`; false when no chip shows it.
inline bool tapDamageChip(Gtk::Widget& root, const std::string& id) {
  const std::string name = damageChipName(root, id);
  Gtk::Widget* chip = name.empty() ? nullptr : findWidgetByName(root, name);
  if (!chip) return false;
  clickAt(*chip);
  return true;
}

}  // namespace tessarel::test
