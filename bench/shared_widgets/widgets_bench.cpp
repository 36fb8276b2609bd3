#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_chrome_scope.h"
#include "shared/src/widgets/appearance_settings_panel.h"
#include "shared/src/widgets/chrome_gradient_surface.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
namespace {

// Runs what is ready, then lays out what is still waiting for the next frame.
void runPending(Gtk::Window& window) {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  window.check_resize();
}

// An image as large as the window, so that drawing never waits for an allocation of pixels.
Cairo::RefPtr<Cairo::ImageSurface> canvas() {
  static auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1400, 900);
  return image;
}

void drawInto(Gtk::Widget& widget) {
  auto cr = Cairo::Context::create(canvas());
  gtk_widget_draw(widget.gobj(), cr->cobj());
  canvas()->flush();
}

// The application frame: a chrome scope around a header band, a sidebar and the appearance panel.
struct Frame {
  Gtk::Window window;
  AppChromeScope scope{AppUIPreferences{}.getActiveGradient(), 64};
  ChromeGradientSurface header{AppUIPreferences{}.getActiveGradient(), Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box body{Gtk::ORIENTATION_HORIZONTAL};
  ChromeGradientSurface sidebar{AppUIPreferences{}.getActiveGradient()};
  Gtk::ScrolledWindow scroller;
  AppearanceSettingsPanel panel{AppUIPreferences{}, {}, ColorScheme::tonalSpot(Color{0xFF39BF97}, Brightness::light)};
  ThemeStyleProvider styles{Gdk::Screen::get_default()};

  Frame() {
    header.set_size_request(-1, 64);
    sidebar.set_size_request(240, -1);
    scroller.add(panel);
    body.pack_start(sidebar, Gtk::PACK_SHRINK);
    body.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    scope.pack_start(header, Gtk::PACK_SHRINK);
    scope.pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    window.set_default_size(1280, 800);
    window.add(scope);
    window.show_all();
    runPending(window);
  }

  // What the root view and the shell do with a newly published record.
  void apply(const AppUIPreferences& record) {
    styles.apply({record.effectiveAccentColor(), record.appStyle, record.fontSize / 16.0, record.compactMode,
                  Brightness::light});
    scope.update(record.getActiveGradient(), 64);
    panel.setPreferences(record);
    runPending(window);
    drawInto(window);
  }
};

// A preference change (a new accent, then a preset gradient) until the window is restyled and drawn again.
void BM_PreferenceChangeRestylesTheWindow(benchmark::State& state) {
  Frame frame;
  AppUIPreferences record;
  std::uint32_t seed = 0xFF39BF97;
  for (auto _ : state) {
    seed = 0xFF000000 | ((seed * 2654435761u) & 0xFFFFFF);
    record.accentColor = Color{seed};
    record.useGradient = !record.useGradient;
    record.gradientConfig = GradientPresets::allPresets()[seed % 19];
    frame.apply(record);
  }
}
BENCHMARK(BM_PreferenceChangeRestylesTheWindow)->Unit(benchmark::kMillisecond);

// One chrome surface repainted after the window changed size.
void BM_ResizeRepaintsAChromeSurface(benchmark::State& state) {
  Frame frame;
  ChromeGradientSurface& surface = state.range(0) == 0 ? frame.header : frame.sidebar;
  frame.scope.update(GradientPresets::vibrantMesh().toLinearGradient(), 64);
  int width = 1280;
  for (auto _ : state) {
    state.PauseTiming();
    width = width == 1280 ? 1300 : 1280;
    frame.window.resize(width, 800);
    runPending(frame.window);
    state.ResumeTiming();
    drawInto(surface);
  }
  state.SetLabel(state.range(0) == 0 ? "header band" : "sidebar");
}
BENCHMARK(BM_ResizeRepaintsAChromeSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The painting alone, without the toolkit: a sidebar of 240 x 736 below a header band of 64.
void BM_PaintSidebarPiece(benchmark::State& state) {
  ChromeGradientRender render;
  render.setGradient(GradientPresets::vibrantMesh().toLinearGradient());
  render.setHeaderHeight(64);
  render.setWindowSize(1280, 800);
  auto cr = Cairo::Context::create(canvas());
  for (auto _ : state) render.paint(cr, {0, 0, 240, 736}, 0, 64);
  canvas()->flush();
}
BENCHMARK(BM_PaintSidebarPiece)->Unit(benchmark::kMicrosecond);

// A frame of the line-item list's decorations: 20 cards of 1200 px across, 40 to 80 px tall, with translucent
// tints, 12 px corners and a 1 px border, each holding three chips (6 px corners or pills, some with a half-pixel
// border), painted into an image of 1280 x 1400.
struct DecoratedFrame {
  struct Piece {
    PaintRect rect;
    BoxDecoration decoration;
  };
  std::vector<Piece> pieces;
  Cairo::RefPtr<Cairo::ImageSurface> image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1280, 1400);

  DecoratedFrame() {
    const Color tint{0xFF3A6EA5}, warning{0xFFB3541E};
    double top = 8;
    for (int i = 0; i < 20; ++i) {
      const double height = 40 + 10 * (i % 5);
      pieces.push_back({{40, top, 1200, height},
                        BoxDecoration{.color = tint.withOpacity(0.08),
                                      .border = BoxBorder{tint.withOpacity(0.25), 1},
                                      .radius = BorderRadius::circular(12)}});
      for (int j = 0; j < 3; ++j) {
        BoxDecoration chip{.color = (j == 2 ? warning : tint).withOpacity(0.12),
                           .radius = BorderRadius::circular(j == 1 ? 999 : 6)};
        if (j != 1) chip.border = BoxBorder{(j == 2 ? warning : tint).withOpacity(0.3), j == 2 ? 0.5 : 1};
        pieces.push_back({{60 + 80.0 * j, top + 10, 72, 22}, chip});
      }
      top += height + 8;
    }
  }
};

void BM_PaintDecoratedFrame(benchmark::State& state) {
  DecoratedFrame frame;
  auto cr = Cairo::Context::create(frame.image);
  const auto raster = state.range(0) == 0 ? DecorationRaster::pixelSplit : DecorationRaster::wholeShape;
  for (auto _ : state) {
    for (const auto& piece : frame.pieces) paintBoxDecoration(cr, piece.rect, piece.decoration, raster);
  }
  frame.image->flush();
  state.SetLabel(state.range(0) == 0 ? "split on the pixel grid" : "whole shapes");
}
BENCHMARK(BM_PaintDecoratedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bare baseline: the same boxes as plain filled rectangles.
void BM_PaintPlainRectangleFrame(benchmark::State& state) {
  DecoratedFrame frame;
  auto cr = Cairo::Context::create(frame.image);
  for (auto _ : state) {
    for (const auto& piece : frame.pieces) {
      setColorSource(cr, piece.decoration.color);
      cr->rectangle(piece.rect.x, piece.rect.y, piece.rect.width, piece.rect.height);
      cr->fill();
    }
  }
  frame.image->flush();
}
BENCHMARK(BM_PaintPlainRectangleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
