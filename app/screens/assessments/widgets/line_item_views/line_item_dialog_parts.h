#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

namespace tessarel {

class BusyButton;

// The pieces the add and edit line-item dialogs build their forms from; every widget is managed.
namespace LineItemDialogParts {

// A left-aligned label named `name`.
[[nodiscard]] Gtk::Label* label(const std::string& text, const std::string& name);
// `labelText` (named `<prefix><key>_label`) over `field`.
[[nodiscard]] Gtk::Box* column(const std::string& labelText, Gtk::Widget& field, const std::string& prefix,
                               const std::string& key);
// Two columns side by side, equal widths, 16 apart.
[[nodiscard]] Gtk::Box* pair(Gtk::Widget& left, Gtk::Widget& right);
// The sparkle button with "Rewrite by AI", spinning in place of its icon while busy.
[[nodiscard]] BusyButton* rewriteButton(const std::string& name);
// `field` after `prefix` ("$ ") or before `suffix` ("%"), the affix named after the field.
[[nodiscard]] Gtk::Box* prefixed(Gtk::Entry& field, const std::string& prefix);
[[nodiscard]] Gtk::Box* suffixed(Gtk::Entry& field, const std::string& suffix);

}  // namespace LineItemDialogParts
}  // namespace tessarel
