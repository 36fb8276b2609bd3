// Each case builds its small hostile file first (outside the measure), then opens it where a user would and runs the
// main loop until the view shows its first screen or its failure. Counters: the process's peak memory during the
// case (its high-water mark reset before), its memory before, the main-loop time to the first screen or failure, to
// the end of any background filling, and the longest the loop went without turning. Each view case is measured after
// one small file of every kind was opened (what the first view of a process loads for all), beside a small file of
// its own kind opened the same way.

#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <malloc.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/screens/assessments/tender/widgets/viewers/docx_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_viewer.h"
#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"
#include "app/services/pdf_page_service.h"
#include "app/services/providers/line_items_grouped_data.h"
#include "bench/support/painted_window.h"
#include "shared/src/files/exif_metadata_extractor.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/docx_document.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/docx_document_view.h"
#include "tests/support/hostile_files.h"
#include "tests/support/main_loop_gaps.h"
#include "tests/support/pdf_fixture.h"

namespace {

using namespace tessarel;
using Bytes = std::vector<std::uint8_t>;

// Takes the first line that begins with `field`, so the colon belongs in the argument: "VmRSS:"
// matches "VmRSS:   20480 kB", `stod` skips the blanks and stops before the unit, and 20480 / 1024
// gives 20.0. A field that is not found reads as 0.
double statusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  }
  return 0;
}

// The process's memory from here on: the high-water mark starts again at what it holds now.
struct PeakMemory {
  double before = 0;
  PeakMemory() {
    // Hands freed heap pages back to the kernel first; otherwise what an earlier case released
    // would still count as resident and raise both the starting value and the mark.
    malloc_trim(0);
    // Writing "5" here makes the kernel set VmHWM back to the present VmRSS. The temporary stream
    // is flushed and closed at the end of this statement, so the reset is done before the next
    // line reads the status.
    std::ofstream("/proc/self/clear_refs") << "5";
    before = statusMegabytes("VmRSS:");
  }
  // The mark belongs to the process, not to an object: it covers the time since the latest
  // PeakMemory was constructed, so it has to be read before another one is made.
  [[nodiscard]] static double peak() { return statusMegabytes("VmHWM:"); }
};

double millisecondsSince(gint64 start) { return static_cast<double>(g_get_monotonic_time() - start) / 1000.0; }

// Turns the main loop until `done`, at most a minute; the milliseconds it took.
double loopUntil(const std::function<bool()>& done) {
  // The condition is tested before each turn, so one that already holds costs no turn at all. A
  // wait that runs out returns its time like any other: a view that never showed reads as 60000 ms
  // or more.
  const gint64 start = g_get_monotonic_time();
  while (!done() && g_get_monotonic_time() - start < 60'000'000) g_main_context_iteration(nullptr, TRUE);
  return millisecondsSince(start);
}

// The bytes are put on the S3 object in memory. They are taken by value and moved on, so a caller
// that passes a temporary does not hold a large file twice. Both ids come from the name:
// "small.csv" gives "s3-small.csv" and "f-small.csv".
std::shared_ptr<AssessmentFile> storedFile(const std::string& name, Bytes bytes) {
  auto object = std::make_shared<S3Object>("s3-" + name, "bucket", name);
  object->bytes = std::make_shared<const Bytes>(std::move(bytes));
  return std::make_shared<AssessmentFile>(object, "f-" + name, name);
}

// Depth first, a parent before its children, and the first match wins. The pointer stays owned by
// the widget tree, so it is looked up again for each check and not kept across turns of the loop,
// when a view may replace its children.
Gtk::Widget* findNamed(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) return &root;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = findNamed(*child, name)) return found;
    }
  }
  return nullptr;
}

bool mapped(Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* widget = findNamed(root, name);
  // Mapped and not merely present: a widget can already exist in the tree while it or a parent is
  // still hidden, and then it is not on the screen.
  return widget && widget->get_mapped();
}

using ViewMaker = std::function<std::unique_ptr<Gtk::Widget>()>;
using ViewCheck = std::function<bool(Gtk::Widget&)>;

// The error widget counts as well, so a file that is refused ends the wait at its failure instead
// of running into the minute's limit.
bool spreadsheetShown(Gtk::Widget& view) {
  return mapped(view, "spreadsheet_grid") || mapped(view, "spreadsheet_viewer_error");
}
bool wordShown(Gtk::Widget& view) {
  return mapped(view, "docx_document_view_pages") || mapped(view, "docx_document_view_error");
}
bool wordFilled(Gtk::Widget& view) {
  auto* document = dynamic_cast<DocxDocumentView*>(findNamed(view, "docx_document_view"));
  // While no such view is in the tree this answers false, so the wait goes on until the document
  // view exists and has settled.
  return document && document->settled();
}
bool markdownShown(Gtk::Widget& view) {
  auto* markdown = dynamic_cast<MarkdownView*>(findNamed(view, "markdown_file_viewer_view"));
  // The text is asked for too, because a text view can be mapped with an empty buffer; the first
  // characters put in end the wait, not the whole document.
  return markdown && markdown->get_mapped() && markdown->get_buffer()->get_char_count() > 0;
}
// The cast is to a reference and throws std::bad_cast for any other widget, so this check goes
// only with a maker whose outermost widget is a MarkdownFileViewer.
bool markdownFilled(Gtk::Widget& view) { return !dynamic_cast<MarkdownFileViewer&>(view).loading(); }
// For cases that wait for nothing after the first screen: the second wait then returns without a
// turn.
bool always(Gtk::Widget&) { return true; }

FileViewerItem markdownItem(const std::string& text) {
  FileViewerItem item;
  // The id is taken from the length alone, so "# Warm\n" becomes "m-7" and two texts of equal
  // length would share an id. The texts used here are of clearly different sizes.
  item.id = "m-" + std::to_string(text.size());
  item.name = "Report.md";
  item.s3Object = std::make_shared<S3Object>("s3-" + item.id, "bucket", "report.md");
  item.s3Object->bytes = std::make_shared<const Bytes>(text.begin(), text.end());
  return item;
}

constexpr std::string_view kSmallCsv = "Item,Qty\nDoor,2\n";

// The first view of each kind in a process loads what every later one shares (the theme's sheet, the icon font,
// the fonts' caches): opened once, unmeasured, so that each case measures its file.
void warmUp() {
  // The initialiser of a local static runs on the first call only, so each view case can call
  // this, whichever cases are selected and in whatever order.
  static const bool warm = [] {
    Gtk::Window window;
    window.set_default_size(1280, 800);
    window.show_all();
    const auto open = [&window](std::unique_ptr<Gtk::Widget> view, const ViewCheck& shown) {
      window.add(*view);
      view->show();
      (void)loopUntil([&] { return shown(*view); });
      // The view is taken out of the window before the lambda's end destroys it, which leaves the
      // window empty for the next kind.
      window.remove();
    };
    open(std::make_unique<SpreadsheetViewer>(storedFile("warm.csv", Bytes(kSmallCsv.begin(), kSmallCsv.end())), 0,
                                             nullptr, nullptr),
         spreadsheetShown);
    open(std::make_unique<DocxFileViewer>(
             storedFile("warm.docx", test::docxWithBody("<w:p><w:r><w:t>warm</w:t></w:r></w:p>"))),
         wordShown);
    open(std::make_unique<MarkdownFileViewer>(markdownItem("# Warm\n")), markdownShown);
    return true;
  }();
  (void)warm;
}

// One view of a file in a 1280 × 800 window: `shown` says the first screen or the failure is up, `filled` that
// nothing is left to put in.
void measureView(benchmark::State& state, const ViewMaker& make, const ViewCheck& shown, const ViewCheck& filled) {
  if (!bench::gtkReady()) {
    state.SkipWithError("no display");
    return;
  }
  // Has to come before the first PeakMemory, so that the shared loading counts in the memory
  // before and not in the case's own growth.
  warmUp();
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(1280, 800);
    window.show_all();
    (void)loopUntil([&] { return window.get_mapped(); });
    // Made once the window is up, so that the window's own memory is part of `before` and only the
    // view adds to the peak.
    PeakMemory memory;
    test::MainLoopGaps gaps;
    // This clock starts before the view is made, while `loopUntil` below starts its own after
    // `show`. With 5 ms of construction and 20 ms of loop, shown_ms is 20 and filled_ms at least
    // 25.
    const gint64 start = g_get_monotonic_time();
    std::unique_ptr<Gtk::Widget> view = make();
    window.add(*view);
    view->show();
    const double shownMs = loopUntil([&] { return shown(*view); });
    (void)loopUntil([&] { return filled(*view); });
    const double filledMs = millisecondsSince(start);
    state.counters["shown_ms"] = shownMs;
    state.counters["filled_ms"] = filledMs;
    // Read after the filling, so the longest gap may lie in the background work as well as before
    // the first screen.
    state.counters["worst_gap_ms"] = gaps.longest();
    // Read while the view is still alive and before the next reset of the mark.
    state.counters["peak_MB"] = PeakMemory::peak();
    state.counters["before_MB"] = memory.before;
    // Removed first, so that the window does not hold the view when it is destroyed. The library's
    // own time for the iteration includes this and the opening of the window; the counters do not.
    window.remove();
    view.reset();
  }
}

// One reading away from any view (a worker's part, or a decode on the loop): its time and peak.
void measureCall(benchmark::State& state, const std::function<void()>& call) {
  for (auto _ : state) {
    PeakMemory memory;
    const gint64 start = g_get_monotonic_time();
    call();
    // The whole call, under the same counter name as a view's first screen, so that both kinds of
    // case line up in one report. No window or warm-up is involved here.
    state.counters["shown_ms"] = millisecondsSince(start);
    state.counters["peak_MB"] = PeakMemory::peak();
    state.counters["before_MB"] = memory.before;
  }
}

// The baselines: a small file of each kind, opened the same way.
void BM_SmallCsv(benchmark::State& state) {
  auto file = storedFile("small.csv", Bytes(kSmallCsv.begin(), kSmallCsv.end()));
  measureView(
      state, [&] { return std::make_unique<SpreadsheetViewer>(file, 0, nullptr, nullptr); }, spreadsheetShown, always);
}

void BM_SmallWordDocument(benchmark::State& state) {
  auto file = storedFile("small.docx", test::docxWithTable(3, 3));
  measureView(
      state, [&] { return std::make_unique<DocxFileViewer>(file); }, wordShown, wordFilled);
}

void BM_SmallMarkdown(benchmark::State& state) {
  // Made by the same generator as the 20 MB case, so that the two differ in length only.
  const FileViewerItem item = markdownItem(test::longMarkdown(2048));
  measureView(
      state, [&] { return std::make_unique<MarkdownFileViewer>(item); }, markdownShown, markdownFilled);
}

void BM_WorkbookSharingA30MBStringIn400Cells(benchmark::State& state) {
  // 30 << 20 is 31,457,280. If each of the 400 cells held its own copy, that would be about 12,000
  // MB, so peak_MB shows plainly whether the string is shared.
  auto file = storedFile("shared.xlsx", test::workbookSharingOneString(400, 30 << 20));
  measureView(
      state, [&] { return std::make_unique<SpreadsheetViewer>(file, 0, nullptr, nullptr); }, spreadsheetShown, always);
}

void BM_WorkbookWhoseSharedStringPassesThePartBound(benchmark::State& state) {
  // Only 8 cells here: the length of the string, 100 << 20 or 104,857,600, is what is tried, not
  // the number of its users.
  auto file = storedFile("huge-string.xlsx", test::workbookSharingOneString(8, 100 << 20));
  measureView(
      state, [&] { return std::make_unique<SpreadsheetViewer>(file, 0, nullptr, nullptr); }, spreadsheetShown, always);
}

void BM_WorkbookOf65MillionEmptyStyleElements(benchmark::State& state) {
  auto file = storedFile("styles.xlsx", test::workbookWithEmptyStyleElements(65'000'000));
  // Set before the measure, which leaves this counter alone; it puts the size of the packed file
  // beside the memory that opening it takes.
  state.counters["file_KB"] = static_cast<double>(file->file->bytes->size()) / 1024.0;
  measureView(
      state, [&] { return std::make_unique<SpreadsheetViewer>(file, 0, nullptr, nullptr); }, spreadsheetShown, always);
}

void BM_CsvOfOneEightMegabyteField(benchmark::State& state) {
  // One quoted field of 8,388,608 letters without a space or line break, in an otherwise ordinary
  // two-column row.
  std::string csv = "Item,Notes\nRoof,\"" + std::string(8 << 20, 'w') + "\"\n";
  auto file = storedFile("field.csv", Bytes(csv.begin(), csv.end()));
  measureView(
      state, [&] { return std::make_unique<SpreadsheetViewer>(file, 0, nullptr, nullptr); }, spreadsheetShown, always);
}

// The largest table the reader lets through, ten cells a row.
void BM_WordTableAtTheCellBound(benchmark::State& state) {
  // Follows the reader's constant. The division rounds down, so the table cannot pass the bound: a
  // bound of 1005 would give 100 rows and 1000 cells.
  auto file = storedFile("table.docx", test::docxWithTable(DocxDocument::kMaxCells / 10, 10));
  state.counters["file_KB"] = static_cast<double>(file->file->bytes->size()) / 1024.0;
  measureView(
      state, [&] { return std::make_unique<DocxFileViewer>(file); }, wordShown, wordFilled);
}

void BM_WordParagraphOf40MillionCharacters(benchmark::State& state) {
  auto file = storedFile("paragraph.docx",
                         test::docxWithBody("<w:p><w:r><w:t>" + std::string(40'000'000, 'x') + "</w:t></w:r></w:p>"));
  // Waits for the pages or the error only, so filled_ms is taken right after the first screen.
  measureView(
      state, [&] { return std::make_unique<DocxFileViewer>(file); }, wordShown, always);
}

void BM_MarkdownOf20MB(benchmark::State& state) {
  const FileViewerItem item = markdownItem(test::longMarkdown(20 << 20));
  measureView(
      state, [&] { return std::make_unique<MarkdownFileViewer>(item); }, markdownShown, markdownFilled);
}

// At four bytes a pixel, 30000 × 30000 would take 3.6 GB, so peak_MB tells whether room for the
// pixels was ever touched.
void BM_GifHeaderDeclaring30000Squared(benchmark::State& state) {
  const Bytes gif = test::hugeGifHeader();
  measureCall(state, [&gif] {
    // Each reading has a try of its own: a refusal by exception is an accepted end, and one from
    // the size reading must not skip the decode. The time reported is that of both together.
    try {
      (void)readImagePixelSize(gif);
    } catch (const std::exception&) {
    }
    try {
      (void)decodeImageBytes(gif);
    } catch (const std::exception&) {
    }
  });
}

void BM_SvgNamedPngDeclaring30000Squared(benchmark::State& state) {
  const Bytes svg = test::hugeSvg();
  measureCall(state, [&svg] {
    try {
      (void)readImagePixelSize(svg);
    } catch (const std::exception&) {
    }
    (void)loopUntil([] { return true; });
    // Completes through the main loop, so the loop is turned until it is ready; what it found is
    // not looked at.
    platform::Future<std::string> describing = ExifMetadataExtractor::extractImageMetadata(svg);
    (void)loopUntil([&describing] { return describing.isReady(); });
  });
}

void BM_PdfThumbnailOfA30000PointPage(benchmark::State& state) {
  auto object = std::make_shared<S3Object>("s3-pdf", "bucket", "plan.pdf");
  // At 72 points to the inch, 30000 points are about 417 inches a side, while the file itself
  // stays small, as file_KB shows.
  object->bytes = std::make_shared<const Bytes>(test::makePdf({{.width = 30000, .height = 30000}}));
  state.counters["file_KB"] = static_cast<double>(object->bytes->size()) / 1024.0;
  measureCall(state, [&object] {
    // A new service for each call, so its construction is measured too; declared before the
    // future, it lives until the wait is over.
    PdfPageService service;
    platform::Future<std::optional<PdfPageRenderResult>> rendering = service.renderPage(object);
    (void)loopUntil([&rendering] { return rendering.isReady(); });
  });
}

void BM_LineItemTreeWithNonFiniteCosts(benchmark::State& state) {
  Json items = Json::array();
  for (int i = 0; i < 10'000; ++i) {
    // Every hundredth item, 100 of the 10,000, has a price and a quantity that are finite on their
    // own, but 1e308 × 10 is beyond the largest double (about 1.8e308) and becomes infinity. The
    // other 9,900 carry a plain cost.
    items.push_back(i % 100 == 0 ? Json{{"id", "huge-" + std::to_string(i)}, {"unitPrice", 1e308}, {"quantity", 10}}
                                 : Json{{"id", "item-" + std::to_string(i)}, {"cost", 12.5}});
  }
  const Json tree = {{"allItems", items}, {"totalCount", 10'000}};
  // DoNotOptimize keeps the compiler from dropping the call, whose result is not used otherwise.
  measureCall(state, [&tree] { benchmark::DoNotOptimize(LineItemsGroupedData::fromTreeApiResponse(tree)); });
}

}  // namespace

// One iteration each: the counters are assigned, not added up, so with more of them only the last
// would be reported.
BENCHMARK(BM_SmallCsv)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallWordDocument)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallMarkdown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookSharingA30MBStringIn400Cells)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookWhoseSharedStringPassesThePartBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookOf65MillionEmptyStyleElements)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOfOneEightMegabyteField)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordTableAtTheCellBound)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordParagraphOf40MillionCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownOf20MB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifHeaderDeclaring30000Squared)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgNamedPngDeclaring30000Squared)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfThumbnailOfA30000PointPage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineItemTreeWithNonFiniteCosts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
