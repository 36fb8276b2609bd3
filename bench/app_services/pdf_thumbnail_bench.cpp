// Page 1 of a generated A1 drawing of about 20 MB (a scanned sheet under 5,000 drawn lines), rendered at 48 dpi as
// a gallery thumbnail through PdfThumbnailPersistence (no file id: nothing is uploaded), awaited on the main loop,
// beside bare poppler rendering the same page at the same size on the calling thread. The longest the main loop
// went without turning meanwhile is the counter "longest_stall_ms". Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/services/pdf_page_service.h"
#include "app/services/pdf_thumbnail_persistence.h"
#include "shared/src/models/s3_object.h"
#include "tests/support/main_loop_gaps.h"
#include "tests/support/pdf_fixture.h"

namespace {

using tessarel::PdfPageService;
using tessarel::PdfThumbnailPersistence;
using tessarel::S3Object;
using tessarel::test::kA1LandscapeHeight;
using tessarel::test::kA1LandscapeWidth;

// Built on the first call and kept until the process ends, so both benchmarks read the same bytes
// and may point into them.
const std::vector<std::uint8_t>& drawing() {
  static const std::vector<std::uint8_t> bytes = [] {
    tessarel::test::PdfFixturePage page{
        kA1LandscapeWidth, kA1LandscapeHeight, [](cairo_t* cr) {
          // A scan that does not compress: about 20 MB in the file.
          constexpr int kScanWidth = 3000;
          constexpr int kScanHeight = 2300;
          // At three colour bytes a pixel, 3000 x 2300 comes to 20.7 million bytes before
          // compression.
          cairo_surface_t* scan = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScanWidth, kScanHeight);
          unsigned char* pixels = cairo_image_surface_get_data(scan);
          // The stride is in bytes and may include padding, so the row offset is added before the
          // cast to 32-bit pixels.
          const int stride = cairo_image_surface_get_stride(scan);
          // A fixed seed gives the same sheet on every run; it must not be zero, which the shifts
          // and XORs below would leave at zero.
          std::uint32_t seed = 2463534242u;
          for (int y = 0; y < kScanHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
            for (int x = 0; x < kScanWidth; ++x) {
              seed ^= seed << 13;
              seed ^= seed >> 17;
              seed ^= seed << 5;
              row[x] = seed & 0xFFFFFFu;
            }
          }
          // The pixels were written behind cairo's back, so it has to be told before the surface
          // is used as a source.
          cairo_surface_mark_dirty(scan);
          // The scan's scale is undone by the restore, so the lines below are placed and stroked
          // in page units.
          cairo_save(cr);
          cairo_scale(cr, kA1LandscapeWidth / kScanWidth, kA1LandscapeHeight / kScanHeight);
          cairo_set_source_surface(cr, scan, 0, 0);
          cairo_paint(cr);
          cairo_restore(cr);
          cairo_surface_destroy(scan);
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_set_line_width(cr, 0.5);
          for (int line = 0; line < 5000; ++line) {
            // 7919 and 10007 share no factor, so the 5,000 values of t differ: 0, 0.791, 0.583 and
            // so on, all below 1.
            const double t = (line * 7919) % 10007 / 10007.0;
            cairo_move_to(cr, t * kA1LandscapeWidth, (1 - t) * kA1LandscapeHeight);
            cairo_line_to(cr, (1 - t) * kA1LandscapeWidth, t * kA1LandscapeHeight);
          }
          cairo_stroke(cr);
        }};
    return tessarel::test::makePdf({page});
  }();
  return bytes;
}

void BM_PersistedThumbnail(benchmark::State& state) {
  // Asking for the size here also generates the drawing before the timed loop starts.
  state.counters["file_mb"] = static_cast<double>(drawing().size()) / (1 << 20);
  double longestStall = 0;
  for (auto _ : state) {
    auto object = std::make_shared<S3Object>("S3-drawing", "bucket", "files/drawing.pdf");
    // Each turn gets its own object and its own copy of the bytes; that copy is part of the
    // measured time.
    object->bytes = std::make_shared<const S3Object::Bytes>(drawing());
    // Started after the copy, so the gaps cover the rendering and the wait for it.
    const tessarel::test::MainLoopGaps gaps;
    auto rendering = PdfThumbnailPersistence::renderAndPersist("", std::move(object));
    while (!rendering.isReady()) g_main_context_iteration(nullptr, TRUE);
    longestStall = std::max(longestStall, gaps.longest());
    benchmark::DoNotOptimize(rendering.get().rendered);
  }
  state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_PersistedThumbnail)->Unit(benchmark::kMillisecond);

void BM_BarePopplerThumbnail(benchmark::State& state) {
  for (auto _ : state) {
    // No copy is made: the static bytes outlive the document, which holds its own reference after
    // the unref below.
    GBytes* data = g_bytes_new_static(drawing().data(), drawing().size());
    PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, nullptr);
    g_bytes_unref(data);
    PopplerPage* page = poppler_document_get_page(document, 0);
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    // PDF sizes are in points, 72 to the inch, so 48 dpi gives a scale of 2/3: 2,384 points become
    // 1,589 pixels.
    const double scale = PdfPageService::kDpi / 72;
    const int pixelsWide = static_cast<int>(std::lround(width * scale));
    const int pixelsHigh = static_cast<int>(std::lround(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB32 surface is transparent and poppler does not paint the paper, so white goes down
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
    g_object_unref(page);
    g_object_unref(document);
  }
}
BENCHMARK(BM_BarePopplerThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
