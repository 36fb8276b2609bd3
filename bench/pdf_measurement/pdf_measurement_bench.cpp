// A generated set of 50 A1 landscape pages (vector linework and a raster patch each, about 20 MB): opening it and
// painting a first preview; a page change (what shows of a page in a 1280 × 800 view at fit, twice the device scale)
// on that set and on ten generated floor plans (the lines, hatching and text of an architect's A1 drawing), each
// through the engine's worker lane and awaited on the main loop, beside bare poppler_page_render of the same area on
// the calling thread; and a repaint of 500 labelled annotations beside bare Cairo strokes of the same shapes. The
// peak resident set size is reported as a counter. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <poppler.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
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
// The view in logical pixels. Its width is also the width the pages are laid out to, in both
// page-change benchmarks.
constexpr PdfPoint kView{1280, 800};

// Turns the main context until the future is ready, sleeping between events. A future that is
// already ready returns without turning the loop.
template <class T>
T wait(Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  return future.get();
}

// Made once, at the first call, and never freed while the process runs. openBare relies on that,
// as its document reads these bytes in place.
const std::shared_ptr<const PdfDocument::Bytes>& set() {
  static const std::shared_ptr<const PdfDocument::Bytes> bytes = [] {
    std::vector<tessarel::test::PdfFixturePage> pages;
    for (int page = 0; page < kPages; ++page) {
      pages.push_back({tessarel::test::kA1LandscapeWidth, tessarel::test::kA1LandscapeHeight, [page](cairo_t* cr) {
                         // Seeded by page number: pages differ from one another, but a page comes
                         // out the same on each run.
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
                         // Fills whole rows, stride included, with the low byte of each random
                         // number. RGB24 uses three of the four bytes of a pixel, so a patch
                         // carries 320 × 320 × 3 = 307,200 bytes of noise, about 15 MB over the 50
                         // pages. This is where most of the size of the set comes from.
                         for (int i = 0; i < 320 * cairo_image_surface_get_stride(patch); ++i) data[i] = random();
                         // Cairo has to be told of pixels written behind its back before the
                         // surface is used as a source.
                         cairo_surface_mark_dirty(patch);
                         cairo_set_source_surface(cr, patch, 100, 100);
                         // Paints only the 320 × 320 patch at (100, 100), since a surface source
                         // is transparent beyond its edges.
                         cairo_paint(cr);
                         // Only our reference is dropped here. The context keeps its own for as
                         // long as the patch is its source.
                         cairo_surface_destroy(patch);
                       }});
    }
    return std::make_shared<const PdfDocument::Bytes>(tessarel::test::makePdf(pages));
  }();
  return bytes;
}

// Also the number of different seeds: each page passes its index to drawFloorPlan.
constexpr int kDrawingPages = 10;

// One sheet of a floor plan as an architect's A1 drawing holds it: a border and title block, a structural grid with
// its bubbles, rooms behind double walls with doors and windows, hatched cores, furniture, dimension strings and
// room names, all in thin vector lines and text. `seed` moves the rooms about from sheet to sheet.
void drawFloorPlan(cairo_t* cr, int seed) {
  using tessarel::test::kA1LandscapeHeight;
  using tessarel::test::kA1LandscapeWidth;
  // The seed shifts doors, tables and the last column's room widths, and is printed as the level
  // in the title block. Grid, walls and hatching spacing stay the same on all sheets, so the
  // sheets cost about the same to render.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> jitter(-12, 12);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Border and title block.
  cairo_set_line_width(cr, 1.4);
  cairo_rectangle(cr, 28, 28, kA1LandscapeWidth - 56, kA1LandscapeHeight - 56);
  cairo_stroke(cr);
  // The block sits in the lower right corner of the border, which is 28 in from the page edge.
  const double blockLeft = kA1LandscapeWidth - 28 - 480;
  const double blockTop = kA1LandscapeHeight - 28 - 260;
  cairo_set_line_width(cr, 0.7);
  cairo_rectangle(cr, blockLeft, blockTop, 480, 260);
  // Nine inner rules split the 260 high block into ten rows of 26. The rectangle already gives the
  // top and bottom lines.
  for (int row = 1; row < 10; ++row) {
    cairo_move_to(cr, blockLeft, blockTop + row * 26);
    cairo_line_to(cr, blockLeft + 480, blockTop + row * 26);
  }
  cairo_stroke(cr);
  cairo_set_font_size(cr, 9);
  for (int row = 0; row < 10; ++row) {
    cairo_move_to(cr, blockLeft + 8, blockTop + row * 26 + 17);
    cairo_show_text(cr, ("Drawing field " + std::to_string(row + 1) + ": Level " + std::to_string(seed) +
                         " general arrangement, revision C")
                            .c_str());
  }
  // The structural grid: dash-dot lines with lettered and numbered bubbles.
  const double planLeft = 160;
  const double planTop = 160;
  const int bays = 12;
  const int spans = 7;
  const double bay = 150;
  const double span = 165;
  // On and off lengths in turn: an 18 long dash, a gap of 4, a 2 long dot and a gap of 4,
  // repeating every 28 units.
  const double dashes[] = {18, 4, 2, 4};
  cairo_set_line_width(cr, 0.25);
  cairo_set_dash(cr, dashes, 4, 0);
  // Inclusive, because 12 bays have 13 grid lines. The lines down the side do the same, 8 for 7
  // spans.
  for (int i = 0; i <= bays; ++i) {
    cairo_move_to(cr, planLeft + i * bay, planTop - 80);
    cairo_line_to(cr, planLeft + i * bay, planTop + spans * span + 40);
  }
  for (int j = 0; j <= spans; ++j) {
    cairo_move_to(cr, planLeft - 80, planTop + j * span);
    cairo_line_to(cr, planLeft + bays * bay + 40, planTop + j * span);
  }
  cairo_stroke(cr);
  // Back to solid lines. The dash pattern stays in the context, so the bubbles, walls and
  // furniture below would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_font_size(cr, 12);
  for (int i = 0; i <= bays; ++i) {
    // Showing text leaves the current point at the end of the label, and an arc is joined to the
    // current point by a line. Without a new sub-path, each bubble after the first would be tied
    // to the label before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, planLeft + i * bay, planTop - 96, 14, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, planLeft + i * bay - 4, planTop - 92);
    cairo_show_text(cr, std::to_string(i + 1).c_str());
  }
  for (int j = 0; j <= spans; ++j) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, planLeft - 96, planTop + j * span, 14, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, planLeft - 100, planTop + j * span + 4);
    // One letter per line, from A for the first to H for the eighth.
    cairo_show_text(cr, std::string(1, char('A' + j)).c_str());
  }
  // Rooms: each bay by span cell behind a double wall, with a door swing, a window and, in every fifth, hatching.
  for (int i = 0; i < bays; ++i) {
    for (int j = 0; j < spans; ++j) {
      // Six units in from the grid line on each side, so the walls of neighbouring rooms stand 12
      // apart with the grid line between them.
      const double left = planLeft + i * bay + 6;
      const double top = planTop + j * span + 6;
      // Rooms are 138 wide. Only the last column varies, by up to 3 either way, and at 141 wide it
      // still ends 3 short of its grid line. The random number is drawn for that column alone, so
      // adding a draw elsewhere would shift the doors and tables that follow.
      const double width = bay - 12 + (i + 1 < bays ? 0 : jitter(random) / 4);
      const double height = span - 12;
      cairo_set_line_width(cr, 0.5);
      cairo_rectangle(cr, left, top, width, height);
      cairo_rectangle(cr, left + 5, top + 5, width - 10, height - 10);
      cairo_stroke(cr);
      // A door: its leaf and quarter swing.
      const double doorX = left + 20 + jitter(random);
      cairo_set_line_width(cr, 0.3);
      cairo_move_to(cr, doorX, top + 5);
      cairo_line_to(cr, doorX, top + 35);
      // Keeps the swing from being joined by a line to the tip of the leaf.
      cairo_new_sub_path(cr);
      // With y running down the page, the quarter circle starts 30 to the right of the hinge and
      // ends 30 below it, exactly at the tip of the leaf.
      cairo_arc(cr, doorX, top + 5, 30, 0, M_PI / 2);
      cairo_stroke(cr);
      // A window: three lines in the outer wall.
      for (int k = 0; k < 3; ++k) {
        // Steps of 2.5 across the 5 thick wall: the first line lies on the inner face, the second
        // in the middle and the third on the outer face.
        cairo_move_to(cr, left + width * 0.4, top + height - 5 + k * 2.5);
        cairo_line_to(cr, left + width * 0.75, top + height - 5 + k * 2.5);
      }
      cairo_stroke(cr);
      // Numbers the 84 cells row by row and hatches each multiple of five, from 0 to 80: 17 rooms
      // hatched, and the other 67 furnished.
      if ((i + j * bays) % 5 == 0) {
        // A clip can only be narrowed, so the save and restore pair is what lifts it again.
        // Without it, everything after the first hatched room would be cut to that room.
        cairo_save(cr);
        cairo_rectangle(cr, left + 5, top + 5, width - 10, height - 10);
        cairo_clip(cr);
        cairo_set_line_width(cr, 0.18);
        // Lines at 45 degrees, each rising the full height of the room. Starting at minus the
        // height puts the first one through the top left corner, so the left side is covered too.
        // A room of 138 by 153 takes 73 lines, and the clip cuts off what overruns.
        for (double d = -height; d < width; d += 4) {
          cairo_move_to(cr, left + d, top + height);
          cairo_line_to(cr, left + d + height, top);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
      } else {
        // Furniture: a table with chairs.
        const double cx = left + width / 2 + jitter(random);
        const double cy = top + height / 2 + jitter(random);
        cairo_set_line_width(cr, 0.25);
        cairo_rectangle(cr, cx - 22, cy - 12, 44, 24);
        for (int chair = 0; chair < 6; ++chair) {
          cairo_new_sub_path(cr);
          // Three chairs to a side: the remainder gives the offsets -18, 0 and 18, and chairs 0 to
          // 2 go above the table, 3 to 5 below. All six and the table share one stroke, hence the
          // new sub-path before each circle.
          cairo_arc(cr, cx - 18 + (chair % 3) * 18, cy + (chair < 3 ? -20 : 20), 5, 0, 2 * M_PI);
        }
        cairo_stroke(cr);
      }
      cairo_set_font_size(cr, 8);
      cairo_move_to(cr, left + 12, top + height - 24);
      cairo_show_text(cr, ("Room " + std::string(1, char('A' + j)) + std::to_string(i + 1)).c_str());
      cairo_set_font_size(cr, 6);
      cairo_move_to(cr, left + 12, top + height - 15);
      // A made-up area with a fixed decimal: 138 × 153 / 300 is 70.38, cut to 70 and shown as
      // "70.4 m2".
      cairo_show_text(cr, (std::to_string(static_cast<int>(width * height / 300)) + ".4 m2").c_str());
    }
  }
  // Dimension strings above and beside the grid: extension lines, ticks and figures.
  cairo_set_line_width(cr, 0.2);
  cairo_set_font_size(cr, 7);
  for (int i = 0; i < bays; ++i) {
    const double x = planLeft + i * bay;
    cairo_move_to(cr, x, planTop - 40);
    cairo_line_to(cr, x + bay, planTop - 40);
    cairo_move_to(cr, x - 3, planTop - 37);
    cairo_line_to(cr, x + 3, planTop - 43);
    // Strokes the dimension line and its tick before the text, which then starts from a path of
    // its own.
    cairo_stroke(cr);
    cairo_move_to(cr, x + bay / 2 - 10, planTop - 44);
    cairo_show_text(cr, "6000");
  }
  for (int j = 0; j < spans; ++j) {
    const double y = planTop + j * span;
    cairo_move_to(cr, planLeft - 40, y);
    cairo_line_to(cr, planLeft - 40, y + span);
    cairo_move_to(cr, planLeft - 43, y - 3);
    cairo_line_to(cr, planLeft - 37, y + 3);
    cairo_stroke(cr);
    cairo_move_to(cr, planLeft - 62, y + span / 2);
    cairo_show_text(cr, "6600");
  }
}

// Ten floor plans: what a page change meets on a set of real drawings.
const std::shared_ptr<const PdfDocument::Bytes>& drawingSet() {
  // Like set(), made at the first call and kept, so the bare document may point into it.
  static const std::shared_ptr<const PdfDocument::Bytes> bytes = [] {
    std::vector<tessarel::test::PdfFixturePage> pages;
    for (int page = 0; page < kDrawingPages; ++page) {
      pages.push_back({tessarel::test::kA1LandscapeWidth, tessarel::test::kA1LandscapeHeight,
                       [page](cairo_t* cr) { drawFloorPlan(cr, page); }});
    }
    return std::make_shared<const PdfDocument::Bytes>(tessarel::test::makePdf(pages));
  }();
  return bytes;
}

using SetOf = const std::shared_ptr<const PdfDocument::Bytes>& (*)();

// Takes the set as a function, so registering a benchmark does not generate its pages. Linux gives
// ru_maxrss in KiB, hence the single division. It is the peak of the whole process and never
// falls, so a benchmark reports at least what those run before it reached; run one alone to see
// its own peak.
void reportMemory(benchmark::State& state, SetOf pages = set) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["set_MB"] = static_cast<double>(pages()->size()) / (1024 * 1024);
}

// Bare poppler: one render of `tile` into a surface of its own, on this thread.
void renderBare(PopplerDocument* document, const PdfTile& tile) {
  PopplerPage* page = poppler_document_get_page(document, tile.pageIndex);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile.region.width, tile.region.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The region is in pixels of the scaled page, so the shift must come before the scale. With a
  // scale of 2 and region.x at 300, page point 200 lands at 400 - 300 = 100. The other way round,
  // the shift would be doubled to 600.
  cairo_translate(cr, -tile.region.x, -tile.region.y);
  cairo_scale(cr, tile.scale, tile.scale);
  poppler_page_render(page, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Poppler hands out a new reference to the page, which the caller has to release.
  g_object_unref(page);
}

// The caller owns the document and releases it with g_object_unref. The bytes are not copied, so
// the function passed in must return bytes that outlive the document, as the two static sets do.
PopplerDocument* openBare(SetOf pages = set) {
  GBytes* data = g_bytes_new_static(pages()->data(), pages()->size());
  PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, nullptr);
  g_bytes_unref(data);
  return document;
}

void BM_EngineOpenAndFirstPreview(benchmark::State& state) {
  benchmark::DoNotOptimize(set().get());  // generated before the clock runs
  for (auto _ : state) {
    std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(set()));
    // The preview's scale and region come from the page size alone. The bare benchmark asks the
    // same plan, so both render the same pixels.
    const PdfTile preview = PdfTilePlan::preview(0, document->pageSize(0));
    PdfPageImage image = wait(document->render(0, preview.scale, preview.region));
    benchmark::DoNotOptimize(image.surface.get());
  }
  reportMemory(state);
}
BENCHMARK(BM_EngineOpenAndFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BarePopplerOpenAndFirstPreview(benchmark::State& state) {
  for (auto _ : state) {
    PopplerDocument* document = openBare();
    PopplerPage* page = poppler_document_get_page(document, 0);
    double width = 0;
    double height = 0;
    poppler_page_get_size(page, &width, &height);
    // The page was needed only for its size; renderBare fetches it again.
    g_object_unref(page);
    renderBare(document, PdfTilePlan::preview(0, {width, height}));
    g_object_unref(document);
  }
  reportMemory(state);
}
BENCHMARK(BM_BarePopplerOpenAndFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both page-change benchmarks get their tiles here, from the same view and a fresh transform, so
// no position carries over from one page to the next. The result can hold tiles of other pages, so
// callers must look at each tile's pageIndex.
std::vector<PdfTile> tilesOfPage(const PdfPageLayout& layout, int pageIndex) {
  PdfViewTransform transform;
  transform.goToPage(layout, pageIndex);
  return PdfTilePlan::visibleTiles(layout, transform, kView, 1);
}

// Registered once for each set. Opening the document and laying out its pages stay outside the
// timed loop.
void BM_EnginePageChangeVisibleTiles(benchmark::State& state, SetOf pages) {
  std::shared_ptr<PdfDocument> document = wait(PdfDocument::open(pages()));
  std::vector<tessarel::platform::PdfPageSize> sizes;
  for (int i = 0; i < document->pageCount(); ++i) sizes.push_back(document->pageSize(i));
  const PdfPageLayout layout(sizes, kView.x);
  int page = 0;
  for (auto _ : state) {
    // Steps on before rendering, so the first page timed is page 1, and page 0 comes after the
    // last. With enough iterations all pages of the set are visited in turn.
    page = (page + 1) % document->pageCount();
    std::vector<Future<PdfPageImage>> renders;
    for (const PdfTile& tile : tilesOfPage(layout, page)) {
      // All tiles are requested before any is awaited, so the worker lane can go from one to the
      // next without waiting for the main loop.
      renders.push_back(document->render(tile.pageIndex, tile.scale, tile.region));
    }
    // Awaited in the order of the requests; a tile that finished meanwhile returns at once. The
    // iteration ends when the last one is in.
    for (Future<PdfPageImage>& render : renders) benchmark::DoNotOptimize(wait(render).surface.get());
  }
  reportMemory(state, pages);
}
// The main thread waits while the lane renders: timed by the wall clock, or its idle CPU time would ask for
// thousands of iterations.
BENCHMARK_CAPTURE(BM_EnginePageChangeVisibleTiles, heavy, set)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EnginePageChangeVisibleTiles, drawing, drawingSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BarePopplerPageChangeVisibleArea(benchmark::State& state, SetOf pages) {
  PopplerDocument* document = openBare(pages);
  std::vector<tessarel::platform::PdfPageSize> sizes;
  for (int i = 0; i < poppler_document_get_n_pages(document); ++i) {
    PopplerPage* p = poppler_document_get_page(document, i);
    tessarel::platform::PdfPageSize size;
    // The sizes come straight from Poppler, so this benchmark never opens the engine's document
    // and shares only its layout arithmetic.
    poppler_page_get_size(p, &size.width, &size.height);
    sizes.push_back(size);
    g_object_unref(p);
  }
  const PdfPageLayout layout(sizes, kView.x);
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % static_cast<int>(sizes.size());
    // The same pixels in one surface.
    const std::vector<PdfTile> tiles = tilesOfPage(layout, page);
    // Gives the page index and scale; the region is replaced below. The plan has to return at
    // least one tile.
    PdfTile whole = tiles.front();
    int right = 0;
    int bottom = 0;
    for (const PdfTile& tile : tiles) {
      // One bare render draws one page, so tiles of any other page are left out.
      if (tile.pageIndex != page) continue;
      right = std::max(right, tile.region.x + tile.region.width);
      bottom = std::max(bottom, tile.region.y + tile.region.height);
    }
    // From the page's corner to the furthest tile edges. Tiles at (0, 0) and (512, 0), each 512 by
    // 512, give one region of 1024 by 512.
    whole.region = {0, 0, right, bottom};
    renderBare(document, whole);
  }
  g_object_unref(document);
  reportMemory(state, pages);
}
BENCHMARK_CAPTURE(BM_BarePopplerPageChangeVisibleArea, heavy, set)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BarePopplerPageChangeVisibleArea, drawing, drawingSet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Positions are fractions of the page. The left and top edges stay below 0.9 and the sizes are
// 0.05 by 0.04, so no rectangle leaves the page. The fixed seed gives both repaint benchmarks the
// same shapes.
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
  // 1280 by 904 keeps the proportions of an A-series sheet, about 1.414 to 1. The surface is
  // reused and not cleared between iterations, so only the painting is timed.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 904);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    tessarel::PdfPageOverlayPainter::paint(cr, {0, 0, 1280, 904}, tessarel::Color{0xFFF59E0B}, data,
                                           tessarel::Color{0xFF3B82F6}, state.range(0) != 0, 1, "metric");
    // Finishes any pending drawing within the iteration. The bare benchmark flushes as well, which
    // keeps the two comparable.
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
// Two runs, with the argument read through state.range(0): 1 passes true to the painter and 0
// passes false.
BENCHMARK(BM_Repaint500LabelledAnnotations)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareCairoStrokes500Rectangles(benchmark::State& state) {
  const tessarel::PdfPageOverlayData data = fiveHundredRectangles();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 904);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    for (const auto& annotation : data.annotations) {
      // An unchecked cast, valid because fiveHundredRectangles puts in nothing but rectangle
      // annotations. Adding another shape there means changing this loop too.
      const auto& r = static_cast<const tessarel::RectangleAnnotation&>(*annotation).rectangle;
      cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
      cairo_set_line_width(cr, 3);
      // Fractions to pixels: a left edge of 0.5 lands at 640, and the fixed size comes to 64 by
      // about 36 pixels.
      cairo_rectangle(cr, r.left * 1280, r.top * 904, (r.right - r.left) * 1280, (r.bottom - r.top) * 904);
      // One stroke per rectangle, not one for the whole path, so that 500 separate shapes are
      // drawn.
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
