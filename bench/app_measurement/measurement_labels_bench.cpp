// Speed of the measurement labels over a photo, against one frame (8 ms is half of one at 60 Hz) and against bare
// drawing of the same texts.
//   BM_PaintMeasurementLabels: the label layer of 500 line measurements on a 1280 x 800 view, planned and painted
//   as the overlay does on every rebuild (every pointer move of a drag or hover).
//   BM_PaintBareTexts: the baseline: the same 500 texts laid out with Pango and shown with Cairo on the same surface,
//   one layout each, without the shrink test.
//   BM_HoverHitTest: the hover hit test over the same 500 measurements at a point that misses them all, so every
//   one is tried.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <random>

#include "app/services/measurement/measurement_label_painter.h"
#include "app/services/measurement/measurement_overlay_state.h"
#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace {

using namespace tessarel;

constexpr int kMeasurements = 500;
constexpr Size2D kView{1280, 800};
const Paint kPaint{.color = Color{0xFFF44336}, .strokeWidth = 3, .style = PaintStyle::stroke};
const MeasurementLabelPainter::Colors kColors{Color{0xFFF59E0B}, Color{0xFF3B82F6}, Color{0xFF3B82F6}};

DrawableList scatteredLines() {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(100, 1180);
  std::uniform_real_distribution<double> length(40, 200);
  std::uniform_real_distribution<double> turn(0, 6.28);
  DrawableList drawables;
  for (int i = 0; i < kMeasurements; ++i) {
    drawables.push_back(std::make_shared<const LineDrawable>(Point2D{place(random), place(random) * 0.7},
                                                             length(random), kPaint, turn(random)));
  }
  return drawables;
}

MeasurementOverlayParams params() {
  return {.tool = "select",
          .scaleDenominator = 100,
          .paperFormat = "A1",
          .imageSize = Size2D{6000, 4000},
          .viewSize = kView};
}

struct Surface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  cairo_t* cr = cairo_create(surface);
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void BM_PaintMeasurementLabels(benchmark::State& state) {
  const DrawableList drawables = scatteredLines();
  PainterController canvas(PainterControllerValue(std::make_shared<const PainterSettings>(), drawables));
  MeasurementOverlayState overlay(nullptr);
  overlay.update(params(), &canvas);
  Surface surface;
  for (auto _ : state) {
    MeasurementLabelPainter painter(overlay, canvas.drawables(), kColors);
    painter.paint(surface.cr);
    cairo_surface_flush(surface.surface);
  }
}
BENCHMARK(BM_PaintMeasurementLabels)->Unit(benchmark::kMillisecond);

void BM_PaintBareTexts(benchmark::State& state) {
  const DrawableList drawables = scatteredLines();
  PainterController canvas(PainterControllerValue(std::make_shared<const PainterSettings>(), drawables));
  MeasurementOverlayState overlay(nullptr);
  overlay.update(params(), &canvas);
  const MeasurementLabelPlan plan = MeasurementLabelPainter(overlay, drawables, kColors).plan();
  Surface surface;
  PangoFontDescription* font = pango_font_description_from_string("Sans Bold 13px");
  for (auto _ : state) {
    for (const MeasurementLabel& label : plan.labels) {
      PangoLayout* layout = pango_cairo_create_layout(surface.cr);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, label.text.c_str(), -1);
      cairo_move_to(surface.cr, label.centre.x, label.centre.y);
      pango_cairo_show_layout(surface.cr, layout);
      g_object_unref(layout);
    }
    cairo_surface_flush(surface.surface);
  }
  pango_font_description_free(font);
}
BENCHMARK(BM_PaintBareTexts)->Unit(benchmark::kMillisecond);

void BM_HoverHitTest(benchmark::State& state) {
  const DrawableList drawables = scatteredLines();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MeasurementOverlayState::hitTestMeasurements({-500, -500}, drawables, {}, {}));
  }
}
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
