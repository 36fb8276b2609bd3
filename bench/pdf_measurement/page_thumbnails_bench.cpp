// The page navigator's thumbnails: all 50 pages of a generated A1 set rendered for cells of 216 × 288 device pixels
// (a two-column navigator at twice the device scale) through the thumbnail loader, awaited on the main loop, beside
// bare poppler_page_render of the same sizes on the calling thread. How long the main loop was kept from a 10 ms
// tick while the loader worked is reported as a counter ("longest_stall_ms"). Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/screens/assessments/tender/widgets/page_navigator_rules.h"
#include "app/screens/assessments/tender/widgets/page_thumbnail_loader.h"
#include "platform/pdf/pdf_document.h"
#include "tests/support/pdf_fixture.h"

namespace {

using tessarel::PageNavigatorRules;
using tessarel::PageThumbnailLoader;
using tessarel::ThumbnailPixels;
using tessarel::platform::PdfDocument;
using tessarel::platform::PdfPageImage;

constexpr int kPages = 50;
constexpr int kCellWidth = 216;
constexpr int kCellHeight = 288;

const std::shared_ptr<const PdfDocument::Bytes>& set() {
  static const std::shared_ptr<const PdfDocument::Bytes> bytes = [] {
    std::vector<tessarel::test::PdfFixturePage> pages;
    for (int page = 0; page < kPages; ++page) {
      pages.push_back(
          {tessarel::test::kA1LandscapeWidth, tessarel::test::kA1LandscapeHeight, [page](cairo_t* cr) {
             cairo_set_source_rgb(cr, 0, 0, 0);
             cairo_set_line_width(cr, 0.5);
             for (int line = 0; line < 5000; ++line) {
               const double t = (line * 7919 + page * 104729) % 10007 / 10007.0;
               cairo_move_to(cr, t * tessarel::test::kA1LandscapeWidth, (1 - t) * tessarel::test::kA1LandscapeHeight);
               cairo_line_to(cr, (1 - t) * tessarel::test::kA1LandscapeWidth, t * tessarel::test::kA1LandscapeHeight);
             }
             cairo_stroke(cr);
           }});
    }
    return std::make_shared<const PdfDocument::Bytes>(tessarel::test::makePdf(pages));
  }();
  return bytes;
}

template <class T>
T wait(tessarel::platform::Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  return future.get();
}

// A 10 ms tick on the main loop: how late it comes is how long the loop was kept from it.
struct TickWatch {
  static constexpr double kTickMs = 10;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  double longestStallMs = 0;

  static gboolean tick(gpointer data) {
    auto* watch = static_cast<TickWatch*>(data);
    const auto now = std::chrono::steady_clock::now();
    const double gap = std::chrono::duration<double, std::milli>(now - watch->last).count();
    watch->longestStallMs = std::max(watch->longestStallMs, gap - kTickMs);
    watch->last = now;
    return G_SOURCE_CONTINUE;
  }
};

void BM_NavigatorThumbnails(benchmark::State& state) {
  std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(set()));
  TickWatch watch;
  for (auto _ : state) {
    int delivered = 0;
    PageThumbnailLoader loader(document, [&delivered](int, PdfPageImage image) {
      benchmark::DoNotOptimize(image.surface.get());
      ++delivered;
    });
    watch.last = std::chrono::steady_clock::now();
    const guint source = g_timeout_add(static_cast<guint>(TickWatch::kTickMs), &TickWatch::tick, &watch);
    for (int page = 0; page < kPages; ++page) loader.show(page, kCellWidth, kCellHeight);
    while (delivered < kPages) g_main_context_iteration(nullptr, TRUE);
    g_source_remove(source);
  }
  state.counters["longest_stall_ms"] = watch.longestStallMs;
}
BENCHMARK(BM_NavigatorThumbnails)->Unit(benchmark::kMillisecond);

void BM_BarePopplerThumbnails(benchmark::State& state) {
  GBytes* data = g_bytes_new_static(set()->data(), set()->size());
  PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, nullptr);
  g_bytes_unref(data);
  for (auto _ : state) {
    for (int index = 0; index < kPages; ++index) {
      PopplerPage* page = poppler_document_get_page(document, index);
      double width = 0, height = 0;
      poppler_page_get_size(page, &width, &height);
      const ThumbnailPixels pixels = PageNavigatorRules::thumbnailPixels(width, height, kCellWidth, kCellHeight);
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
      cairo_t* cr = cairo_create(surface);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_scale(cr, pixels.width / width, pixels.height / height);
      poppler_page_render(page, cr);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      g_object_unref(page);
    }
  }
  g_object_unref(document);
}
BENCHMARK(BM_BarePopplerThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
