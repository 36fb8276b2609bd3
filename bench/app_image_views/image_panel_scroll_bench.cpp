// Scrolling the image panel over 500 images in a real window while their thumbnails decode on the workers, against
// one frame (16.7 ms) and against a bare grid of 500 plain tiles scrolled the same way.
//   BM_PanelScrollWhileDecoding: one scroll step of 40 px and one laid-out and painted frame, with the loop's work of
//   that step (decoded thumbnails arriving). The panel is made afresh for each run, so the first steps run while
//   the 500 decodes (of ten 2000 x 1500 photos, at tile size) are still under way. "max_step_ms" is the longest
//   step of the run: the loop's worst stall.
//   BM_PanelScrollDecoded: the same steps once every thumbnail is decoded.
//   BM_BareGridScroll: the same steps over a scrolled grid of 500 coloured boxes of the tiles' size.

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/grid.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"
#include "bench/support/painted_window.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"

namespace {

using namespace tessarel;
using Clock = std::chrono::steady_clock;

constexpr int kImages = 500;
constexpr int kPhotos = 10;
constexpr int kStep = 40;

using bench::gtkReady;

// Ten photos of 2000 x 1500 in the shared cache, as if fetched before; the images use them in turn.
std::vector<std::shared_ptr<S3Object>> cachedPhotos() {
  std::vector<std::shared_ptr<S3Object>> objects;
  for (int photo = 0; photo < kPhotos; ++photo) {
    Glib::RefPtr<Gdk::Pixbuf> pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 2000, 1500);
    guint8* pixels = pixbuf->get_pixels();
    const int stride = pixbuf->get_rowstride();
    for (int y = 0; y < 1500; ++y) {
      for (int x = 0; x < 2000; ++x) {
        guint8* pixel = pixels + y * stride + x * 3;
        pixel[0] = static_cast<guint8>(x * (photo + 3) + y);
        pixel[1] = static_cast<guint8>(y * 3 + photo * 20);
        pixel[2] = static_cast<guint8>((x ^ y) & 0xFF);
      }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "jpeg", {"quality"}, {"90"});
    auto bytes = std::make_shared<const SharedS3ImageCache::Bytes>(buffer, buffer + size);
    g_free(buffer);
    auto object =
        std::make_shared<S3Object>("photo-" + std::to_string(photo), "bench", "photos/" + std::to_string(photo));
    SharedS3ImageCache::put(SharedS3ImageCache::keyOf(*object), bytes);
    objects.push_back(object);
  }
  return objects;
}

std::vector<std::shared_ptr<AssessmentImage>> images(const std::vector<std::shared_ptr<S3Object>>& photos) {
  static const char* const rooms[] = {"Kitchen", "Hall", "Bedroom 1", "Bedroom 2", "Bathroom", "Garage"};
  std::vector<std::shared_ptr<AssessmentImage>> list;
  for (int index = 0; index < kImages; ++index) {
    auto image = std::make_shared<AssessmentImage>();
    image->id = "image-" + std::to_string(100000 + index);
    image->location = rooms[index % 6];
    image->authenticity = 60 + index % 40;
    image->image = photos[index % kPhotos];
    list.push_back(image);
  }
  return list;
}

struct Window {
  Gtk::Window window;
  Cairo::RefPtr<Cairo::ImageSurface> surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 360, 900);

  Window() {
    window.set_default_size(360, 900);
    window.resize(360, 900);
  }
  static void pump() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
  void frame() {
    pump();
    window.check_resize();
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  }
};

Gtk::ScrolledWindow* scrollerIn(Gtk::Widget& root) {
  if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(&root)) return scroller;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::ScrolledWindow* found = scrollerIn(*child)) return found;
    }
  }
  return nullptr;
}

// Steps the scroller down and up by kStep, one frame each; the longest step goes to "max_step_ms".
void scrollSteps(benchmark::State& state, Window& shown, Gtk::ScrolledWindow& scroller) {
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  double direction = 1;
  double longest = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    double next = adjustment->get_value() + direction * kStep;
    if (next > adjustment->get_upper() - adjustment->get_page_size() || next < 0) {
      direction = -direction;
      next = adjustment->get_value() + direction * kStep;
    }
    adjustment->set_value(next);
    shown.frame();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["max_step_ms"] = longest;
}

// The panel over the 500 images, shown and painted twice; with `settled`, after every thumbnail has been decoded.
void scrollPanel(benchmark::State& state, bool settled) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const auto photos = cachedPhotos();
  const auto list = images(photos);
  Window shown;
  platform::ProviderContainer container;
  // No assessment: nothing follows an assessment's controller or uploads here.
  auto panel = std::make_unique<GroupedImagePanel>(container, GroupedImagePanelInputs{.images = list});
  shown.window.add(*panel);
  shown.window.show_all();
  shown.frame();
  shown.frame();
  Gtk::ScrolledWindow* scroller = scrollerIn(*panel);
  if (!scroller) return state.SkipWithError("no scroller");
  if (settled) {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until) {
      Gtk::Main::iteration(false);
      shown.frame();
    }
  }
  scrollSteps(state, shown, *scroller);
  shown.window.remove();
  panel.reset();
  Window::pump();
}

void BM_PanelScrollWhileDecoding(benchmark::State& state) { scrollPanel(state, false); }
BENCHMARK(BM_PanelScrollWhileDecoding)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_PanelScrollDecoded(benchmark::State& state) { scrollPanel(state, true); }
BENCHMARK(BM_PanelScrollDecoded)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_BareGridScroll(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  Window shown;
  Gtk::ScrolledWindow scroller;
  Gtk::Grid grid;
  grid.set_row_spacing(8);
  grid.set_column_spacing(8);
  grid.set_column_homogeneous(true);
  for (int index = 0; index < kImages; ++index) {
    auto* tile = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = Color(0xFF90A4AE)});
    tile->set_size_request(-1, 156);
    grid.attach(*tile, index % 2, index / 2);
  }
  scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller.add(grid);
  shown.window.add(scroller);
  shown.window.show_all();
  shown.frame();
  shown.frame();
  scrollSteps(state, shown, scroller);
  shown.window.remove();
}
BENCHMARK(BM_BareGridScroll)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
