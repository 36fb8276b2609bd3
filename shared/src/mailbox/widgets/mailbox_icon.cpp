/*
 * Loads an icon file into a pixbuf, recolours it in place if a tint is given, and wraps it in an
 * image widget.
 */
#include "shared/src/mailbox/widgets/mailbox_icon.h"

#include <gdkmm/pixbuf.h>
#include <glibmm/error.h>
#include <gtkmm/image.h>

#include "shared/src/utils/bundle_asset.h"

namespace tessarel {
namespace {

// The pixbuf loader of the machine's SVG renderer draws the file at the asked size.
Glib::RefPtr<Gdk::Pixbuf> loadIcon(const std::string& asset, int size) {
  try {
    // The last argument keeps the aspect ratio, so an icon that is not square comes out smaller
    // than `size` in one direction; the size request on the widget makes up for it.
    return Gdk::Pixbuf::create_from_file(bundleAssetPath(asset).string(), size, size, true);
  } catch (const Glib::Error&) {
    auto blank = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, size, size);
    blank->fill(0);
    return blank;
  }
}

void paint(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, Color tint) {
  // Without alpha a pixel has three bytes, and the steps of four below would run out of place.
  if (!pixbuf->get_has_alpha()) return;
  guint8* pixels = pixbuf->get_pixels();
  const int stride = pixbuf->get_rowstride();
  for (int y = 0; y < pixbuf->get_height(); ++y) {
    for (int x = 0; x < pixbuf->get_width(); ++x) {
      // Rows are addressed by the stride, as they may be padded beyond width * 4 bytes.
      guint8* pixel = pixels + y * stride + x * 4;
      pixel[0] = static_cast<guint8>(tint.red());
      pixel[1] = static_cast<guint8>(tint.green());
      pixel[2] = static_cast<guint8>(tint.blue());
      // The tint's opacity scales the coverage: 200 at opacity 0.5 becomes 100, and 0 stays 0, so
      // a blank image remains blank.
      pixel[3] = static_cast<guint8>(pixel[3] * tint.opacity());
    }
  }
}

}  // namespace

Gtk::Image* makeMailboxIcon(const std::string& asset, int size, std::optional<Color> tint) {
  Glib::RefPtr<Gdk::Pixbuf> pixbuf = loadIcon(asset, size);
  if (tint) paint(pixbuf, *tint);
  auto* image = Gtk::make_managed<Gtk::Image>(pixbuf);
  image->set_size_request(size, size);
  return image;
}

}  // namespace tessarel
