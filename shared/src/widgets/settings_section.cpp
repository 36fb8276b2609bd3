/*
 * Stacks an escaped, bold-styled title over a widget that belongs to someone else.
 */
#include "shared/src/widgets/settings_section.h"

#include <glibmm/markup.h>

namespace tessarel {

SettingsSection::SettingsSection(const std::string& title, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), child_(child) {
  set_name("settings_section");
  title_.set_name("settings_section_title");
  title_.set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(title) + "</span>");
  title_.get_style_context()->add_class("title-medium");
  title_.set_halign(Gtk::ALIGN_START);
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(child, Gtk::PACK_SHRINK);
}

SettingsSection::~SettingsSection() {
  // The parent is checked first because the owner may already have moved the child into another
  // container, from which it must not be taken.
  if (child_.get_parent() == this) remove(child_);
}

}  // namespace tessarel
