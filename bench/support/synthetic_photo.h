#pragma once

// The photo the image benchmarks decode: a 6000 x 4000 JPEG (24 megapixels, quality 90) with some detail in it, made
// once per process.

#include <gdkmm/pixbuf.h>
#include <gtkmm/main.h>

#include <cstdint>
#include <vector>

namespace tessarel::bench {

inline const std::vector<std::uint8_t>& syntheticPhoto() {
  static const std::vector<std::uint8_t> bytes = [] {
    // The wrappers of the pixbuf types, without a display.
    Gtk::Main::init_gtkmm_internals();
    Glib::RefPtr<Gdk::Pixbuf> pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 6000, 4000);
    guint8* pixels = pixbuf->get_pixels();
    const int stride = pixbuf->get_rowstride();
    for (int y = 0; y < 4000; ++y) {
      for (int x = 0; x < 6000; ++x) {
        guint8* pixel = pixels + y * stride + x * 3;
        pixel[0] = static_cast<guint8>(x * 7 + y);
        pixel[1] = static_cast<guint8>(y * 3);
        pixel[2] = static_cast<guint8>((x ^ y) & 0xFF);
      }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "jpeg", {"quality"}, {"90"});
    std::vector<std::uint8_t> encoded(buffer, buffer + size);
    g_free(buffer);
    return encoded;
  }();
  return bytes;
}

}  // namespace tessarel::bench
