// The spreadsheet grid over a 10,000 × 30 sheet in a real 1280 × 800 window: laying the sheet out once, and one
// scroll step through one painted frame, a wheel step of 90 px (the scrolled window's cache keeps what stays in view,
// the grid draws the strip that comes in) and a jump of a screenful (the whole visible range drawn anew); beside the
// bare frames of the same window around a blank area of the same size (what GTK itself costs a frame) and around an
// area that draws the same visible cells with one plain Pango layout each (no wrapping, ellipsis or clip per cell).

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>
#include <pangomm/layout.h>

#include <cstdint>
#include <memory>
#include <string>

#include "shared/src/widgets/files/spreadsheet_grid.h"
#include "shared/src/widgets/files/spreadsheet_readers.h"

namespace {

using namespace tessarel;
using Rows = SpreadsheetReaders::Rows;

constexpr int kRows = 10000;
constexpr int kColumns = 30;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

bool gtkReady() {
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ready;
}

// A header row, then rows of item texts and numbers as the workbook benchmark's sheet holds them.
const Rows& sheet() {
  static const Rows rows = [] {
    Rows built;
    built.reserve(kRows + 1);
    Rows::value_type header;
    for (int c = 0; c < kColumns; ++c) header.push_back("Column " + std::to_string(c + 1));
    built.push_back(std::move(header));
    for (int r = 1; r <= kRows; ++r) {
      Rows::value_type row;
      for (int c = 0; c < kColumns; ++c) {
        row.push_back(c % 3 == 0 ? "Item " + std::to_string(r) + "-" + std::to_string(c)
                                 : std::to_string(r * 1.25 + c));
      }
      built.push_back(std::move(row));
    }
    return built;
  }();
  return rows;
}

const SpreadsheetGrid::Colors kColors{Color{0xFF1F2933}, Color{0xFF102A43}, Color{0xFFE4E7EB}, Color{0xFFFFFFFF},
                                      Color{0xFFCBD2D9}};

// The bare cells: the same visible range filled and written with one plain layout each, without wrapping,
// ellipsis or a clip per cell.
class BareCells : public Gtk::DrawingArea {
 public:
  explicit BareCells(const CellGridLayout& layout) : layout_(layout) {
    set_size_request(static_cast<int>(layout.width()), static_cast<int>(layout.height()));
  }
  std::size_t cells = 0;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cr->get_clip_extents(x1, y1, x2, y2);
    const auto [rowBegin, rowEnd] = CellGridLayout::visible(layout_.rowStarts, y1, y2);
    const auto [columnBegin, columnEnd] = CellGridLayout::visible(layout_.columnStarts, x1, x2);
    const Glib::RefPtr<Pango::Layout> text = create_pango_layout("");
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->set_source_rgb(0.1, 0.1, 0.1);
    cells = 0;
    for (std::size_t r = rowBegin; r < rowEnd; ++r) {
      for (std::size_t c = columnBegin; c < columnEnd; ++c) {
        ++cells;
        text->set_text(sheet()[r][c].text());
        cr->move_to(layout_.columnStarts[c] + 8, layout_.rowStarts[r] + 6);
        text->show_in_cairo_context(cr);
      }
    }
    return true;
  }

 private:
  const CellGridLayout& layout_;
};

// A window whose scrolled window holds `area`, painted into an image one frame at a time.
struct ScrollWindow {
  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  Cairo::RefPtr<Cairo::ImageSurface> surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);

  explicit ScrollWindow(Gtk::Widget& area) {
    window.set_default_size(kWidth, kHeight);
    window.resize(kWidth, kHeight);
    scroller.set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_ALWAYS);
    scroller.add(area);
    window.add(scroller);
    window.show_all();
    frame();
    frame();
    screenFrame();
  }
  void frame() {
    window.check_resize();
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  }
  // The frame as the window paints itself on screen: only what the scroll left invalid, the rest from the scrolled
  // window's cache; synced with the display, so that the X server's part is counted too.
  void screenFrame() {
    window.check_resize();
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window.get_window()->gobj(), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_sync(gdk_display_get_default());
  }
  // `step` pixels further down (0: a screenful), back to the top at the end, and the frame that shows it: drawn
  // whole, or `onScreen` as the window paints itself.
  void scrollFrame(std::int64_t step, bool onScreen) {
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
    double next = adjustment->get_value() + (step > 0 ? static_cast<double>(step) : adjustment->get_page_size());
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    if (onScreen) {
      screenFrame();
    } else {
      frame();
    }
  }
};

// The grid's one pass over the sheet when it is shown: every column's width and every row's height.
void BM_GridLayoutOfTheSheet(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  SpreadsheetGrid grid;
  for (auto _ : state) {
    grid.setRows(&sheet(), kColors);
    benchmark::DoNotOptimize(grid.layout().height());
  }
  state.counters["rows"] = double(sheet().size());
}
BENCHMARK(BM_GridLayoutOfTheSheet)->Unit(benchmark::kMillisecond);

// Arguments: the step in pixels (0: a screenful), and 1 for the frame painted on screen.
void BM_GridScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  SpreadsheetGrid grid;
  grid.setRows(&sheet(), kColors);
  ScrollWindow shown(grid);
  double cells = 0;
  for (auto _ : state) {
    shown.scrollFrame(state.range(0), state.range(1) != 0);
    cells += double(grid.lastPaintedCells());
  }
  state.counters["cells_painted"] = cells / double(state.iterations());
}
BENCHMARK(BM_GridScrollFrame)->ArgsProduct({{90, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

// The bare baseline of GTK's own frame: a blank area of the grid's size scrolled the same way.
void BM_BlankAreaScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  SpreadsheetGrid sized;
  sized.setRows(&sheet(), kColors);
  Gtk::DrawingArea blank;
  blank.set_size_request(static_cast<int>(sized.layout().width()), static_cast<int>(sized.layout().height()));
  ScrollWindow shown(blank);
  for (auto _ : state) shown.scrollFrame(state.range(0), state.range(1) != 0);
}
BENCHMARK(BM_BlankAreaScrollFrame)->ArgsProduct({{90, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

// The bare baseline of drawing the cells: the same visible texts, one plain layout each, drawn whole.
void BM_BareCellsScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  SpreadsheetGrid sized;
  sized.setRows(&sheet(), kColors);
  BareCells bare(sized.layout());
  ScrollWindow shown(bare);
  for (auto _ : state) shown.scrollFrame(state.range(0), false);
  state.counters["cells_painted"] = double(bare.cells);
}
BENCHMARK(BM_BareCellsScrollFrame)->Arg(90)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
