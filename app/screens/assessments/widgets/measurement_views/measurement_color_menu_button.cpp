/*
 * Draws colour dots and offers the measurement palette as a menu behind a button. A click on the
 * button builds a new menu for its fixed colour, attaches it to the button and pops it up; picking
 * an item passes the colour to the host's callback. The button does not change its own dot, so a
 * new colour shows only once the host builds a new button.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_color_menu_button.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>

#include <cctype>
#include <numbers>

#include "app/services/measurement/measurement_color_palette.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/menu_popup.h"

namespace tessarel {

namespace {

std::string lowerCase(std::string text) {
  // std::tolower is undefined for negative values, so each char passes through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

MeasurementColorDot::MeasurementColorDot(Color color, int diameter, bool selected)
    : color_(color), selected_(selected) {
  set_size_request(diameter, diameter);
  set_valign(Gtk::ALIGN_CENTER);
}

bool MeasurementColorDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double size = std::min(get_allocated_width(), get_allocated_height());
  const double border = selected_ ? 2 : 1;
  // A stroke is centred on its path, so half the border is taken off to keep it inside the widget.
  // A selected 20-pixel dot gets 10 - 1 = 9, and its 2-pixel line covers 8 to 10.
  const double radius = size / 2 - border / 2;
  cr->arc(get_allocated_width() / 2.0, get_allocated_height() / 2.0, radius, 0, 2 * std::numbers::pi);
  setColorSource(cr, color_);
  // Keeps the arc as the current path for the stroke below; a plain fill would clear it.
  cr->fill_preserve();
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  setColorSource(cr, selected_ ? scheme.primary : scheme.outline);
  cr->set_line_width(border);
  cr->stroke();
  return true;
}

// The caller owns the menu and must keep it alive while it is open. A `selected` colour outside
// the palette leaves every item unchecked.
std::unique_ptr<Gtk::Menu> buildMeasurementColorMenu(Color selected, std::function<void(Color)> onSelected) {
  auto menu = std::make_unique<Gtk::Menu>();
  menu->set_name("measurement_color_menu");
  for (const MeasurementColor& entry : kMeasurementColorPalette) {
    // The whole ARGB value is compared, so the same colour with another alpha does not count as
    // selected.
    const bool isSelected = entry.color.argb == selected.argb;
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_name("measurement_color_menu_" + lowerCase(entry.name));
    item->set_size_request(-1, 48);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->pack_start(*Gtk::make_managed<MeasurementColorDot>(entry.color, 20, isSelected), Gtk::PACK_SHRINK);
    auto* name = Gtk::make_managed<Gtk::Label>(measurementColorName(entry.color));
    name->set_xalign(0);
    row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    if (isSelected) {
      auto* check = Gtk::make_managed<Gtk::Label>("\u2713");
      check->set_name("measurement_color_menu_check");
      row->pack_end(*check, Gtk::PACK_SHRINK);
    }
    item->add(*row);
    // Each item holds its own copy of the callback and colour, and an empty callback makes the
    // pick do nothing.
    item->signal_activate().connect([onSelected, color = entry.color] {
      if (onSelected) onSelected(color);
    });
    menu->append(*item);
  }
  menu->show_all();
  return menu;
}

MeasurementColorMenuButton::MeasurementColorMenuButton(Color color, std::function<void(Color)> onSelected, bool compact)
    : color_(color), onSelected_(std::move(onSelected)) {
  set_name("measurement_color_button");
  set_tooltip_text("Color");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*Gtk::make_managed<MeasurementColorDot>(color, compact ? 16 : 14), Gtk::PACK_SHRINK);
  if (!compact) row->pack_start(*Gtk::make_managed<Gtk::Label>("Color"), Gtk::PACK_SHRINK);
  row->set_halign(Gtk::ALIGN_CENTER);
  add(*row);
  if (compact) {
    set_size_request(36, 36);
    get_style_context()->add_class("measurement-mobile-button");
  }
  show_all();
}

// Detaches the menu while both it and the button still exist; this body runs before menu_ is
// destroyed.
MeasurementColorMenuButton::~MeasurementColorMenuButton() {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
}

// The previous menu stays in menu_ after it closes and is replaced here, so it has to be detached
// from the button before the assignment destroys it.
void MeasurementColorMenuButton::on_clicked() {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
  menu_ = buildMeasurementColorMenu(color_, onSelected_);
  menu_->attach_to_widget(*this);
  // Places the menu's top left corner at the button's bottom left corner.
  popUpMenuAt(*menu_, *this, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

}  // namespace tessarel
