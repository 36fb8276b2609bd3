#include <benchmark/benchmark.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/main.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"
#include "shared/src/widgets/brand_logo_image.h"

namespace tessarel {
namespace {

// A 6000 x 4000 JPEG with some detail in it, made once.
const std::vector<std::uint8_t>& photo() {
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

void BM_ReadSizeFromHeader(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = photo();
  for (auto _ : state) benchmark::DoNotOptimize(readImagePixelSize(bytes));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadSizeFromHeader)->Unit(benchmark::kMillisecond);

// The baseline: decoding every pixel to learn the same size.
void BM_DecodeWholePhoto(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = photo();
  for (auto _ : state) benchmark::DoNotOptimize(decodeImageBytes(bytes)->get_width());
}
BENCHMARK(BM_DecodeWholePhoto)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
