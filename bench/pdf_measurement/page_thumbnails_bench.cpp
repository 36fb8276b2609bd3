// The page navigator's thumbnails: all 50 pages of a generated A1 set rendered for cells of 216 × 288 device pixels
// (a two-column navigator at twice the device scale) through the thumbnail loader, awaited on the main loop, beside
// bare poppler_page_render of the same sizes on the calling thread. The longest the main loop went without turning
// while the loader worked is reported as a counter ("longest_stall_ms"). Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "app/services/assessment_files/page_thumbnail_loader.h"
#include "platform/pdf/pdf_document.h"
#include "tests/support/main_loop_gaps.h"
#include "tests/support/pdf_fixture.h"

namespace {

using tessarel::PageNavigatorRules;
using tessarel::PageThumbnailLoader;
using tessarel::ThumbnailPixels;
using tessarel::platform::PdfDocument;
using tessarel::platform::PdfPageImage;

// The fixture, the requests and the wait for delivery all count to this number, so a change here
// keeps the three in step.
constexpr int kPages = 50;
constexpr int kCellWidth = 216;
constexpr int kCellHeight = 288;

// Built at the first call and kept for the life of the process. Both benchmarks call it ahead of
// their timed loops, so generating the pages is not timed, and pointers into the bytes stay valid.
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

// Blocks in the main context between events instead of spinning, and returns at once when the
// future is already ready.
template <class T>
T wait(tessarel::platform::Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  return future.get();
}

void BM_NavigatorThumbnails(benchmark::State& state) {
  std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(set()));
  double longestStall = 0;
  for (auto _ : state) {
    // Declared before the loader, whose callback writes to it by reference, so it is destroyed
    // after the loader. A new loader in each iteration starts with no thumbnails of its own from
    // the last one.
    int delivered = 0;
    PageThumbnailLoader loader(document, [&delivered](int, PdfPageImage image) {
      benchmark::DoNotOptimize(image.surface.get());
      ++delivered;
    });
    const tessarel::test::MainLoopGaps gaps;
    // All 50 requests go in before the loop turns again.
    for (int page = 0; page < kPages; ++page) loader.show(page, kCellWidth, kCellHeight);
    while (delivered < kPages) g_main_context_iteration(nullptr, TRUE);
    // The worst gap of any iteration is kept, not an average.
    longestStall = std::max(longestStall, gaps.longest());
  }
  state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_NavigatorThumbnails)->Unit(benchmark::kMillisecond);

void BM_BarePopplerThumbnails(benchmark::State& state) {
  // The GBytes only points at the static bytes and copies nothing. The document holds its own
  // reference, so ours can go straight after opening.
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
      // A new ARGB32 surface is transparent and Poppler paints no paper, so the white comes first.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      // Maps page points onto the whole surface: a page 2160 points wide on 216 pixels gets a
      // factor of 0.1. Each axis has its own factor, because the pixel sizes are whole numbers.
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
