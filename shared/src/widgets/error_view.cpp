/*
 * Runs a view's build function and, when it throws, puts a box with an icon and the failure's text
 * in its place. That depends on a theme function which install stores for the whole process; until
 * then failures go on to the caller. The box takes its colours when it is built and does not
 * follow later theme changes.
 */
#include "shared/src/widgets/error_view.h"

#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <exception>

#include "shared/src/errors/exception_text.h"

namespace tessarel {
namespace {

constexpr int kIconSize = 48;
constexpr int kPadding = 16;
constexpr int kFontSize = 14;

// A static inside a function is created on first use, so install works however early it is called.
// An empty function stands for not installed.
std::function<ThemeData()>& installedTheme() {
  static std::function<ThemeData()> theme;
  return theme;
}

Gdk::RGBA rgbaOf(Color color) {
  Gdk::RGBA rgba;
  rgba.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
  return rgba;
}

Gtk::Image* errorIcon(Color color) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  const Gtk::IconInfo icon =
      Gtk::IconTheme::get_default()->lookup_icon("dialog-error-symbolic", kIconSize, Gtk::ICON_LOOKUP_FORCE_SIZE);
  // An icon theme may lack this icon; the image then stays without a picture and the text still
  // tells of the failure.
  if (icon) {
    bool wasSymbolic = false;
    image->set(icon.load_symbolic(rgbaOf(color), Gdk::RGBA(), Gdk::RGBA(), Gdk::RGBA(), wasSymbolic));
  }
  image->set_pixel_size(kIconSize);
  image->set_name("error_view_icon");
  return image;
}

}  // namespace

ErrorView::ErrorView(const ThemeData& theme, const std::string& text)
    : DecoratedBox(BoxDecoration{.color = theme.colorScheme.errorContainer}) {
  const Color error = theme.colorScheme.error;
  set_name("error_view");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  set_valign(Gtk::ALIGN_FILL);

  // The inner space sits inside the filled box.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kPadding);
  column->property_margin() = kPadding;
  column->set_valign(Gtk::ALIGN_CENTER);
  // The column is given the box's whole height, and its centre alignment then keeps icon and text
  // in the middle of it.
  column->set_vexpand(true);
  column->pack_start(*errorIcon(error), Gtk::PACK_SHRINK);

  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name("error_view_text");
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  Pango::AttrList attributes;
  // Pango's colour channels have 16 bits: 255 * 257 = 65535, so the 8-bit range maps exactly onto
  // the full one.
  Pango::Attribute colour = Pango::Attribute::create_attr_foreground(static_cast<guint16>(error.red() * 257),
                                                                     static_cast<guint16>(error.green() * 257),
                                                                     static_cast<guint16>(error.blue() * 257));
  // In pixels, as every size of the theme; a plain Pango size would be in points.
  Pango::Attribute size = Pango::Attribute::create_attr_size_absolute(kFontSize * PANGO_SCALE);
  // Neither attribute is given a range, so both cover the whole text. As the text is not parsed as
  // markup, a "<" in it appears as written.
  attributes.insert(colour);
  attributes.insert(size);
  label->set_attributes(attributes);
  column->pack_start(*label, Gtk::PACK_SHRINK);

  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// A later call replaces the earlier function, and an empty one brings back the passing on of
// failures.
void ErrorView::install(std::function<ThemeData()> theme) { installedTheme() = std::move(theme); }

bool ErrorView::isInstalled() { return static_cast<bool>(installedTheme()); }

Gtk::Widget* ErrorView::buildOrErrorView(const std::function<Gtk::Widget*()>& build) {
  std::exception_ptr failure;
  try {
    return build();
  } catch (...) {
    // Kept beyond the catch block, so that it can be rethrown below with its own type or turned
    // into text.
    failure = std::current_exception();
  }
  if (!isInstalled()) std::rethrow_exception(failure);
  return Gtk::make_managed<ErrorView>(installedTheme()(), describeException(failure).text);
}

}  // namespace tessarel
