/*
 * Pops up a freshly built menu on each click of a flat icon button. The stored entries stay
 * unchanged and are the source for each rebuild, while menu_ keeps the last popup alive after the
 * click handler returns. A menu still attached to the button is detached before menu_ lets go of
 * it.
 */
#include "app/screens/assessments/widgets/image_views/image_action_menu_button.h"

#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>

#include <utility>

#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"

namespace tessarel {

ImageActionMenuButton::ImageActionMenuButton(const std::string& name, const std::string& icon,
                                             const std::string& tooltip, Color color,
                                             std::vector<ImageMenuEntry> entries, Color errorColor)
    : entries_(std::move(entries)), errorColor_(errorColor) {
  set_name(name);
  set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*this, tooltip);
  auto* face = Gtk::make_managed<Gtk::Label>();
  face->set_markup(materialIconMarkup(icon, 18, color));
  hideIconGlyph(*face);
  add(*face);
}

ImageActionMenuButton::~ImageActionMenuButton() {
  // The toolkit detaches the menu itself when the button is destroyed first.
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
}

void ImageActionMenuButton::on_clicked() {
  // The assignment below destroys the earlier popup, so its tie to this button is cut first; on
  // the first click menu_ is null and there is nothing to detach.
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
  menu_ = std::make_unique<Gtk::Menu>();
  menu_->set_name(get_name() + "_popup");
  for (const ImageMenuEntry& entry : entries_) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_name(entry.name);
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_xalign(0);
    if (entry.destructive) {
      // The colour needs markup, so the label is escaped here: a bare ampersand in it would make
      // the markup invalid. The plain branch uses set_text, which takes the label literally.
      label->set_markup("<span foreground=\"" + errorColor_.css() + "\">" + Glib::Markup::escape_text(entry.label) +
                        "</span>");
    } else {
      label->set_text(entry.label);
    }
    item->add(*label);
    // A copy: the action may rebuild what holds this button.
    item->signal_activate().connect([action = entry.action] {
      // An entry may carry no action, and calling an empty std::function would throw.
      if (action) action();
    });
    menu_->append(*item);
  }
  menu_->attach_to_widget(*this);
  menu_->show_all();
  popUpMenuAt(*menu_, *this, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST);
}

}  // namespace tessarel
