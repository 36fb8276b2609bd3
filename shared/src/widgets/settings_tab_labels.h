#pragma once

#include <gtkmm/label.h>

#include <string>

#include "shared/src/models/user_role.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

// A left-aligned, wrapping label of the account tabs, named when `name` is given.
inline Gtk::Label* settingsTabLabel(const std::string& text, const SpanStyle& style, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(textSpan(text, style));
  label->set_xalign(0);
  label->set_line_wrap(true);
  if (!name.empty()) label->set_name(name);
  return label;
}

// A membership's role as its wire value; none reads as GUEST.
inline std::string membershipRoleText(const UserRole& membership) {
  return std::string(membership.role.value_or(Role::guest).toJson());
}

}  // namespace tessarel
