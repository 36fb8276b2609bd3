/*
 * Gives GTK controls the name a screen reader says, and builds flat icon buttons and toggles that
 * carry one. nameControl is the single place that writes the accessible name; the other naming
 * functions and both makers end up there. The makers hide the glyph first, then add it and name
 * the control around it.
 */
#include "shared/src/widgets/icon_button.h"

#include <atkmm/object.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

namespace tessarel {

void nameIconControl(Gtk::Widget& control, const std::string& action) {
  nameControl(control, action);
  control.set_tooltip_text(action);
}

void nameControl(Gtk::Widget& control, const std::string& name) { control.get_accessible()->set_name(name); }

namespace {

// Walks the widgets depth first, in get_children() order. Empty labels add no space: labels
// "Roof", "" and "3" give "Roof 3".
void collectShownTexts(Gtk::Widget& widget, std::string& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
    if (label->get_style_context()->has_class("material-icon") || label->get_text().empty()) return;
    if (!texts.empty()) texts += ' ';
    texts += label->get_text();
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectShownTexts(*child, texts);
  }
}

}  // namespace

void nameControlByItsTexts(Gtk::Widget& control) {
  std::string texts;
  collectShownTexts(control, texts);
  nameControl(control, texts);
}

void hideIconGlyph(Gtk::Widget& glyph) {
  // Assistive technologies skip a redundant object; the glyph's text stays what draws it.
  glyph.get_accessible()->set_role(Atk::ROLE_REDUNDANT_OBJECT);
}

Gtk::Button* makeIconButton(Gtk::Widget& glyph, const std::string& action) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  hideIconGlyph(glyph);
  button->add(glyph);
  nameIconControl(*button, action);
  return button;
}

Gtk::ToggleButton* makeIconToggle(Gtk::Widget& glyph, const std::string& action, bool active) {
  auto* toggle = Gtk::make_managed<Gtk::ToggleButton>();
  toggle->set_relief(Gtk::RELIEF_NONE);
  toggle->get_style_context()->add_class("icon-toggle");
  // Set before the caller can connect to the toggled signal, so the starting state runs none of
  // its handlers.
  toggle->set_active(active);
  hideIconGlyph(glyph);
  toggle->add(glyph);
  nameIconControl(*toggle, action);
  toggle->get_accessible()->set_role(Atk::ROLE_CHECK_BOX);
  return toggle;
}

}  // namespace tessarel
