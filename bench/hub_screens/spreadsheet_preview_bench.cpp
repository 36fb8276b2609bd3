// The module's spreadsheet preview over a 50,000 × 12 workbook in a real 1280 × 800 window: the stored bytes to the
// first painted frame (decoding on the worker pool, the grid's layout, one frame), beside the same bytes decoded
// alone; and one 90 px scroll step through one frame, with the cells the grid painted for it.

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/file_preview_item.h"
#include "hub/screens/spreadsheet_preview.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/files/spreadsheet_loader.h"

namespace {

using namespace tessarel;
using Bytes = std::vector<std::uint8_t>;

// Data rows only: the header comes on top, so the sheet holds 50,001 rows and 600,012 cells.
constexpr int kRows = 50000;
constexpr int kColumns = 12;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The static runs the check once and keeps its result for later callers. gtk_init_check reports a
// missing display by returning false instead of ending the process, and the gtkmm internals are
// set up by hand because no Gtk::Main object is created here.
bool gtkReady() {
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ready;
}

// One letter only: 0 gives "A" and 11 gives "L", so kColumns must stay at 26 or below.
std::string columnName(int column) { return std::string(1, static_cast<char>('A' + column)); }

// A header row, then rows of item texts (inline strings) and numbers, as an exporter writes a rate table.
const Bytes& workbook() {
  static const Bytes bytes = [] {
    std::string sheet = "<worksheet><sheetData>";
    // 28,800,000 bytes up front spares regrowth: a text cell takes about 60 bytes, a number about
    // 37, and a third of the cells are text.
    sheet.reserve(std::size_t{kRows} * kColumns * 48);
    for (int r = 1; r <= kRows + 1; ++r) {
      const std::string row = std::to_string(r);
      sheet += "<row r=\"" + row + "\">";
      for (int c = 0; c < kColumns; ++c) {
        const std::string ref = columnName(c) + row;
        if (r == 1) {
          sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>Column " + std::to_string(c + 1) + "</t></is></c>";
        } else if (c % 3 == 0) {
          // Columns A, D, G and J hold text that differs in every cell, such as "Item 2-0" in A2,
          // so no two data cells share a string. The other columns hold numbers: B2 is 2 * 1.25 +
          // 1, written as 3.500000.
          sheet +=
              "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>Item " + row + "-" + std::to_string(c) + "</t></is></c>";
        } else {
          sheet += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 1.25 + c) + "</v></c>";
        }
      }
      sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    // The parts must agree: the workbook names its sheet by rId1, and the relationship resolves
    // that id to the sheet's path relative to xl/.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/></Types>"},
        {"xl/workbook.xml",
         "<workbook><sheets><sheet name=\"Rates\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet}};
    std::vector<ZipArchiveEntry> entries;
    for (const auto& [name, xml] : parts) entries.push_back({name, false, {xml.begin(), xml.end()}});
    return ZipArchive::encode(entries, 6);
  }();
  return bytes;
}

// Each call copies the whole workbook, so in the first-frame benchmark that copy is inside the
// timed iteration.
cadix::FilePreviewItem heldItem() {
  cadix::FilePreviewItem item{.fileId = "bench", .name = "Rates.xlsx"};
  item.s3Object = std::make_shared<S3Object>("s3-bench", "bucket", "uploads/rates.xlsx");
  item.s3Object->bytes = std::make_shared<const Bytes>(workbook());
  return item;
}

// The preview in a window, painted into an image one frame at a time.
struct PreviewWindow {
  Gtk::Window window;
  // Managed by gtkmm: the window it is added to destroys it, so this pointer must not be deleted.
  cadix::SpreadsheetPreview* preview = nullptr;
  Cairo::RefPtr<Cairo::ImageSurface> surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);

  PreviewWindow() {
    window.set_default_size(kWidth, kHeight);
    window.resize(kWidth, kHeight);
    preview = Gtk::make_managed<cadix::SpreadsheetPreview>(heldItem());
    window.add(*preview);
    window.show_all();
  }
  // Runs the loop until the sheet is read, then paints the frame that shows it.
  void firstFrame() {
    while (preview->loader().loading()) g_main_context_iteration(nullptr, TRUE);
    frame();
  }
  // Settles the layout and drains pending events before drawing, so the image shows the current
  // state. gtk_widget_draw paints the whole window into the image, not just a damaged region.
  void frame() {
    window.check_resize();
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  }
};

void BM_DecodeAlone(benchmark::State& state) {
  auto bytes = std::make_shared<const Bytes>(workbook());
  for (auto _ : state) {
    SpreadsheetContent content = SpreadsheetLoader::decode(bytes, false, "Exception: ");
    // Using a value from the result keeps the decode from being optimised away.
    benchmark::DoNotOptimize(content.sheetNames.size());
  }
  state.counters["bytes"] = double(bytes->size());
}
BENCHMARK(BM_DecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BytesToFirstPaintedFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  double cells = 0;
  for (auto _ : state) {
    PreviewWindow shown;
    shown.firstFrame();
    cells += double(shown.preview->grid().lastPaintedCells());
  }
  state.counters["cells_painted"] = cells / double(state.iterations());
}
// Wall time is needed because the decoding runs on worker threads, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_BytesToFirstPaintedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  PreviewWindow shown;
  shown.firstFrame();
  // GTK puts a viewport between a scrolled window and a child that cannot scroll itself, hence two
  // parents up. Different nesting makes the cast null and skips the benchmark.
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(shown.preview->grid().get_parent()->get_parent());
  if (!scroller) return state.SkipWithError("no scroller");
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
  double cells = 0;
  for (auto _ : state) {
    double next = adjustment->get_value() + 90;
    // Wraps to the top past the last position: with an upper of 10,000 and a page of 700, a step
    // from 9,270 would reach 9,360, beyond 9,300, so it goes to 0.
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
    cells += double(shown.preview->grid().lastPaintedCells());
  }
  state.counters["cells_painted"] = cells / double(state.iterations());
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
