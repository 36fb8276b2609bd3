/*
 * Turns a list of row descriptions into a GTK menu whose rows show an icon, a text and, when
 * checked, a tick. Each row carries its own copy of the key and the callback, so the list may go
 * away once the menu is built. The caller owns the menu and opens it; the managed rows go with it.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_menu.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>

#include <utility>

#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

constexpr int kItemHeight = 48;
// Long names end in an ellipsis rather than widen the menu past the window.
constexpr int kMaxLabelChars = 40;

}  // namespace

std::unique_ptr<Gtk::Menu> buildMeasurementMenu(const std::string& name, const std::vector<MeasurementMenuItem>& items,
                                                std::function<void(const std::string&)> onChoose) {
  auto menu = std::make_unique<Gtk::Menu>();
  menu->set_name(name);
  for (const MeasurementMenuItem& entry : items) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_name(name + "_" + entry.key);
    // The row's content is a box rather than plain text, so the control is given its full label
    // here, even where the visible one ends in an ellipsis.
    nameControl(*item, entry.label);
    item->set_size_request(-1, kItemHeight);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    Gtk::Label* icon = makeMaterialIcon(entry.icon, entry.iconSize);
    // An own colour replaces the plain icon's markup; a checked row with one gets both the colour
    // and the style class.
    if (entry.iconColor) icon->set_markup(materialIconMarkup(entry.icon, entry.iconSize, *entry.iconColor));
    if (entry.checked) icon->get_style_context()->add_class("measurement-menu-active-icon");
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* label = Gtk::make_managed<Gtk::Label>(entry.label);
    label->set_name(name + "_" + entry.key + "_label");
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_max_width_chars(kMaxLabelChars);
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    if (entry.checked) {
      auto* check = Gtk::make_managed<Gtk::Label>("\u2713");
      // The tick's name has no key in it, so several checked rows would share one name.
      check->set_name(name + "_check");
      row->pack_end(*check, Gtk::PACK_SHRINK);
    }
    item->add(*row);
    item->signal_activate().connect([onChoose, key = entry.key] {
      if (onChoose) onChoose(key);
    });
    menu->append(*item);
  }
  menu->show_all();
  return menu;
}

}  // namespace tessarel
