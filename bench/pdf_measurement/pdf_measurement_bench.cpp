// A generated set of 50 A1 landscape pages (vector linework and a raster patch each, about 20 MB): opening it and
// painting a first preview, a page change (what shows of a page in a 1280 × 800 view at fit, twice the device scale),
// each through the engine's worker lane and awaited on the main loop, beside bare poppler_page_render of the same area
// on the calling thread; and a repaint of 500 labelled annotations beside bare Cairo strokes of the same shapes.
// The peak resident set size is reported as a counter. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <poppler.h>
#include <sys/resource.h>

#include <memory>
#include <random>
#include <vector>

#include "app/screens/assessments/tender/widgets/pdf_page_overlay_painter.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_page_layout.h"
#include "shared/src/models/rectangle_annotation.h"
#include "tests/support/pdf_fixture.h"

namespace {

using tessarel::platform::Future;
using tessarel::platform::PdfDocument;
using tessarel::platform::PdfPageImage;
using tessarel::platform::PdfPageLayout;
using tessarel::platform::PdfPoint;
using tessarel::platform::PdfTile;
using tessarel::platform::PdfTilePlan;
using tessarel::platform::PdfViewTransform;

constexpr int kPages = 50;
constexpr PdfPoint kView{1280, 800};

template <class T>
T wait(Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  return future.get();
}

const std::shared_ptr<const PdfDocument::Bytes>& set() {
  static const std::shared_ptr<const PdfDocument::Bytes> bytes = [] {
    std::vector<tessarel::test::PdfFixturePage> pages;
    for (int page = 0; page < kPages; ++page) {
      pages.push_back({tessarel::test::kA1LandscapeWidth, tessarel::test::kA1LandscapeHeight, [page](cairo_t* cr) {
                         std::mt19937 random(page);
                         std::uniform_real_distribution<double> x(0, tessarel::test::kA1LandscapeWidth);
                         std::uniform_real_distribution<double> y(0, tessarel::test::kA1LandscapeHeight);
                         cairo_set_source_rgb(cr, 0, 0, 0);
                         cairo_set_line_width(cr, 0.5);
                         for (int line = 0; line < 5000; ++line) {
                           cairo_move_to(cr, x(random), y(random));
                           cairo_line_to(cr, x(random), y(random));
                         }
                         cairo_stroke(cr);
                         // A scanned patch: noise does not compress.
                         cairo_surface_t* patch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 320);
                         unsigned char* data = cairo_image_surface_get_data(patch);
                         for (int i = 0; i < 320 * cairo_image_surface_get_stride(patch); ++i) data[i] = random();
                         cairo_surface_mark_dirty(patch);
                         cairo_set_source_surface(cr, patch, 100, 100);
                         cairo_paint(cr);
                         cairo_surface_destroy(patch);
                       }});
    }
    return std::make_shared<const PdfDocument::Bytes>(tessarel::test::makePdf(pages));
  }();
  return bytes;
}

void reportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["set_MB"] = static_cast<double>(set()->size()) / (1024 * 1024);
}

// Bare poppler: one render of `tile` into a surface of its own, on this thread.
void renderBare(PopplerDocument* document, const PdfTile& tile) {
  PopplerPage* page = poppler_document_get_page(document, tile.pageIndex);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile.region.width, tile.region.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, -tile.region.x, -tile.region.y);
  cairo_scale(cr, tile.scale, tile.scale);
  poppler_page_render(page, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(page);
}

PopplerDocument* openBare() {
  GBytes* data = g_bytes_new_static(set()->data(), set()->size());
  PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, nullptr);
  g_bytes_unref(data);
  return document;
}

void BM_EngineOpenAndFirstPreview(benchmark::State& state) {
  benchmark::DoNotOptimize(set().get());  // generated before the clock runs
  for (auto _ : state) {
    std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(set()));
    const PdfTile preview = PdfTilePlan::preview(0, document->pageSize(0));
    PdfPageImage image = wait(document->render(0, preview.scale, preview.region));
    benchmark::DoNotOptimize(image.surface.get());
  }
  reportMemory(state);
}
BENCHMARK(BM_EngineOpenAndFirstPreview)->Unit(benchmark::kMillisecond);

void BM_BarePopplerOpenAndFirstPreview(benchmark::State& state) {
  for (auto _ : state) {
    PopplerDocument* document = openBare();
    PopplerPage* page = poppler_document_get_page(document, 0);
    double width = 0;
    double height = 0;
    poppler_page_get_size(page, &width, &height);
    g_object_unref(page);
    renderBare(document, PdfTilePlan::preview(0, {width, height}));
    g_object_unref(document);
  }
  reportMemory(state);
}
BENCHMARK(BM_BarePopplerOpenAndFirstPreview)->Unit(benchmark::kMillisecond);

std::vector<PdfTile> tilesOfPage(const PdfPageLayout& layout, int pageIndex) {
  PdfViewTransform transform;
  transform.goToPage(layout, pageIndex);
  return PdfTilePlan::visibleTiles(layout, transform, kView, 1);
}

void BM_EnginePageChangeVisibleTiles(benchmark::State& state) {
  std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(set()));
  std::vector<tessarel::platform::PdfPageSize> sizes;
  for (int i = 0; i < document->pageCount(); ++i) sizes.push_back(document->pageSize(i));
  const PdfPageLayout layout(sizes, kView.x);
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % kPages;
    std::vector<Future<PdfPageImage>> renders;
    for (const PdfTile& tile : tilesOfPage(layout, page)) {
      renders.push_back(document->render(tile.pageIndex, tile.scale, tile.region));
    }
    for (Future<PdfPageImage>& render : renders) benchmark::DoNotOptimize(wait(render).surface.get());
  }
  reportMemory(state);
}
BENCHMARK(BM_EnginePageChangeVisibleTiles)->Unit(benchmark::kMillisecond);

void BM_BarePopplerPageChangeVisibleArea(benchmark::State& state) {
  PopplerDocument* document = openBare();
  std::vector<tessarel::platform::PdfPageSize> sizes;
  for (int i = 0; i < poppler_document_get_n_pages(document); ++i) {
    PopplerPage* p = poppler_document_get_page(document, i);
    tessarel::platform::PdfPageSize size;
    poppler_page_get_size(p, &size.width, &size.height);
    sizes.push_back(size);
    g_object_unref(p);
  }
  const PdfPageLayout layout(sizes, kView.x);
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % kPages;
    // The same pixels in one surface.
    const std::vector<PdfTile> tiles = tilesOfPage(layout, page);
    PdfTile whole = tiles.front();
    int right = 0;
    int bottom = 0;
    for (const PdfTile& tile : tiles) {
      if (tile.pageIndex != page) continue;
      right = std::max(right, tile.region.x + tile.region.width);
      bottom = std::max(bottom, tile.region.y + tile.region.height);
    }
    whole.region = {0, 0, right, bottom};
    renderBare(document, whole);
  }
  g_object_unref(document);
  reportMemory(state);
}
BENCHMARK(BM_BarePopplerPageChangeVisibleArea)->Unit(benchmark::kMillisecond);

tessarel::PdfPageOverlayData fiveHundredRectangles() {
  tessarel::PdfPageOverlayData data;
  data.scaleDenominator = 100;
  data.paperFormat = "A1";
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, 0.9);
  for (int i = 0; i < 500; ++i) {
    const double left = at(random);
    const double top = at(random);
    data.annotations.push_back(std::make_shared<tessarel::RectangleAnnotation>(
        "R" + std::to_string(i), tessarel::AnnotationPaint{0xFFE53935, 3, tessarel::PaintStyle::stroke},
        tessarel::Rect2D{left, top, left + 0.05, top + 0.04}));
  }
  return data;
}

void BM_Repaint500LabelledAnnotations(benchmark::State& state) {
  const tessarel::PdfPageOverlayData data = fiveHundredRectangles();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 904);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    tessarel::PdfPageOverlayPainter::paint(cr, {0, 0, 1280, 904}, tessarel::Color{0xFFF59E0B}, data,
                                           tessarel::Color{0xFF3B82F6}, state.range(0) != 0, 1, "metric");
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Repaint500LabelledAnnotations)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareCairoStrokes500Rectangles(benchmark::State& state) {
  const tessarel::PdfPageOverlayData data = fiveHundredRectangles();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 904);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    for (const auto& annotation : data.annotations) {
      const auto& r = static_cast<const tessarel::RectangleAnnotation&>(*annotation).rectangle;
      cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
      cairo_set_line_width(cr, 3);
      cairo_rectangle(cr, r.left * 1280, r.top * 904, (r.right - r.left) * 1280, (r.bottom - r.top) * 904);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_BareCairoStrokes500Rectangles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
