/*
 * Builds the widgets for loading, empty and retry states, each ready to be added to a container.
 * They are managed, so the container that takes one also frees it, and they are already shown, so
 * the caller need not do that.
 */
#include "shared/src/widgets/centred_state_views.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

namespace tessarel {

Gtk::Widget* makeCentredProgress(const std::string& name, int size, ProgressSpace space) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(name);
  spinner->set_size_request(size, size);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  // An expanding child makes every container above it expand too, so a row keeps its card at its own height.
  const bool fill = space == ProgressSpace::fill;
  // Set explicitly in both cases, so a row's spinner does not expand whatever its surroundings do.
  spinner->set_hexpand(fill);
  spinner->set_vexpand(fill);
  spinner->start();
  spinner->show();
  return spinner;
}

Gtk::Widget* makeCentredText(const std::string& name, const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name(name);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_halign(Gtk::ALIGN_CENTER);
  label->set_valign(Gtk::ALIGN_CENTER);
  label->set_hexpand(true);
  label->set_vexpand(true);
  label->show();
  return label;
}

Gtk::Image* makeSymbolicIcon(const std::string& iconName, int size, Color color) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  const Gtk::IconInfo icon = Gtk::IconTheme::get_default()->lookup_icon(iconName, size, Gtk::ICON_LOOKUP_FORCE_SIZE);
  // A name that the theme lacks leaves the image empty instead of failing.
  if (icon) {
    Gdk::RGBA rgba;
    rgba.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
    bool wasSymbolic = false;
    // Only the main colour is given; the success, warning and error colours are left at their
    // defaults. An icon that is not symbolic keeps its own colours.
    image->set(icon.load_symbolic(rgba, Gdk::RGBA(), Gdk::RGBA(), Gdk::RGBA(), wasSymbolic));
  }
  image->set_pixel_size(size);
  image->show();
  return image;
}

Gtk::Button* makeRefreshButton(const std::string& name, const std::string& label, std::function<void()> onClick) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  // Without this, the desktop's settings may hide the icon of a button that also has a label.
  button->set_always_show_image(true);
  button->get_style_context()->add_class("suggested-action");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect(std::move(onClick));
  // show() alone would leave out the widgets inside the button.
  button->show_all();
  return button;
}

}  // namespace tessarel
