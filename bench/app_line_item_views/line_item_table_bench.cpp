// The grid table over 5,000 rows (500 groups, four levels, every group open) in a real window: an arrow step to the
// painted frame, the preview of one typed key in an open editor (parse, draft, row and totals), a scroll step and
// the table's first show; beside a GtkTreeView holding the same rows in the same seven text columns (the peer) and
// a frame painted with nothing changed (the bare frame).

#include <benchmark/benchmark.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treestore.h>
#include <gtkmm/treeview.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"
#include "bench/support/line_item_bench_tree.h"
#include "bench/support/painted_window.h"
#include "shared/src/models/line_item.h"

namespace {

using namespace tessarel;
using Items = std::vector<std::shared_ptr<LineItem>>;

using bench::gtkReady;
using bench::PaintedWindow;

Items tree() { return bench::lineItemBenchTree(); }

// Every item in display order, each group open.
std::vector<LineItemTableRowData> rowsOf(const Items& items, int level = 0) {
  std::vector<LineItemTableRowData> rows;
  for (const auto& item : items) {
    rows.push_back({.row = {.lineItem = item, .level = level},
                    .isExpanded = !item->childLineItems.empty(),
                    .hasChildren = !item->childLineItems.empty()});
    for (LineItemTableRowData& child : rowsOf(item->childLineItems, level + 1)) rows.push_back(std::move(child));
  }
  return rows;
}

// A key as the window gets it from the display: press and release, handed to the focused widget.
void sendKey(Gtk::Window& window, guint keyval) {
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(window.gobj()), event);
    gdk_event_free(event);
  }
}

struct ShownTable : PaintedWindow {
  Items items = tree();
  std::unique_ptr<LineItemTable> table;

  ShownTable() : PaintedWindow(1280, 800) {
    table = std::make_unique<LineItemTable>(options());
    table->setRows(items, rowsOf(items));
    window.add(*table);
    window.show_all();
    frame();
    frame();
  }
  static LineItemTableOptions options() {
    LineItemTableOptions options;
    // Saves never finish: the figures are of the view, not of a drain.
    static platform::SaveScope scope;
    static const platform::Completer<void> never;
    options.saves =
        LineItemTableSaves::create([](std::string, Json) { return never.future(); }, {.name = "line item"}, scope);
    options.showTotals = true;
    options.onOpenDetails = [](const std::shared_ptr<LineItem>&) {};
    options.onDelete = [](const std::shared_ptr<LineItem>&) {};
    return options;
  }
  void frame() {
    PaintedWindow::frame([this] { table->rowList().layoutNow(); });
  }
};

// The peer: the same rows in a GtkTreeView, one text column per value column.
struct ShownTreeView : PaintedWindow {
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> texts[7];
    Columns() {
      for (auto& text : texts) add(text);
    }
  } columns;
  Glib::RefPtr<Gtk::TreeStore> store = Gtk::TreeStore::create(columns);
  Gtk::ScrolledWindow scroller;
  Gtk::TreeView view;

  explicit ShownTreeView(const Items& items) : PaintedWindow(1280, 800) {
    fill(items, nullptr);
    view.set_model(store);
    static const char* const titles[] = {"Name", "Quantity", "Unit", "Unit price", "Sources", "Margin", "Total"};
    for (int i = 0; i < 7; ++i) {
      view.append_column(titles[i], columns.texts[i]);
      view.get_column(i)->set_fixed_width(i == 0 ? 360 : 120);
      view.get_column(i)->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    }
    view.set_fixed_height_mode(true);
    view.expand_all();
    scroller.add(view);
    window.add(scroller);
    window.show_all();
    frame();
    frame();
  }
  void fill(const Items& items, const Gtk::TreeModel::Row* parent) {
    for (const auto& item : items) {
      Gtk::TreeModel::Row row = *(parent ? store->append(parent->children()) : store->append());
      row[columns.texts[0]] = item->name.value_or("");
      row[columns.texts[1]] = std::to_string(static_cast<int>(item->quantity.value_or(1)));
      row[columns.texts[2]] = item->unit.value_or("");
      row[columns.texts[3]] = "$" + std::to_string(static_cast<int>(item->unitPrice.value_or(0))) + ".00";
      row[columns.texts[4]] = "";
      row[columns.texts[5]] = "20.0%";
      row[columns.texts[6]] = "$0.00";
      fill(item->childLineItems, &row);
    }
  }
};

void BM_TableFirstShow(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const Items items = tree();
  const std::vector<LineItemTableRowData> rows = rowsOf(items);
  for (auto _ : state) {
    PaintedWindow shown(1280, 800);
    auto table = std::make_unique<LineItemTable>(ShownTable::options());
    table->setRows(items, rows);
    shown.window.add(*table);
    shown.window.show_all();
    shown.frame([&] { table->rowList().layoutNow(); });
    state.PauseTiming();  // taking it down is not part of showing it
    shown.window.remove();
    table.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TreeViewPeerFirstShow(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const Items items = tree();
  for (auto _ : state) {
    ShownTreeView shown(items);
    state.PauseTiming();
    shown.window.remove();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TreeViewPeerFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Down through the quantity column, back to the top at the end of the screen's rows.
void BM_TableArrowStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  const std::string first = shown.items.front()->id.value_or("");
  shown.table->state().selectCell({first, LineItemTableField::quantity});
  shown.table->grid().grab_focus();
  shown.frame();
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 200 == 0) {
      state.PauseTiming();
      shown.table->state().selectCell({first, LineItemTableField::quantity});
      shown.frame();
      state.ResumeTiming();
    }
    sendKey(shown.window, GDK_KEY_Down);
    shown.frame();
  }
}
BENCHMARK(BM_TableArrowStep)->Unit(benchmark::kMillisecond);

void BM_TreeViewPeerArrowStep(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTreeView shown(tree());
  shown.view.set_cursor(Gtk::TreeModel::Path("0"));
  shown.view.grab_focus();
  shown.frame();
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 200 == 0) {
      state.PauseTiming();
      shown.view.set_cursor(Gtk::TreeModel::Path("0"));
      shown.frame();
      state.ResumeTiming();
    }
    sendKey(shown.window, GDK_KEY_Down);
    shown.frame();
  }
}
BENCHMARK(BM_TreeViewPeerArrowStep)->Unit(benchmark::kMillisecond);

// One typed key in an open unit price editor to the painted frame: parsed, drafted, the row and the totals rebound.
void BM_TableTypedKeyPreview(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  const std::shared_ptr<LineItem> leaf =
      shown.items.front()->childLineItems.front()->childLineItems.front()->childLineItems.front();
  shown.table->state().selectCell({leaf->id.value_or(""), LineItemTableField::unitPrice});
  shown.table->grid().grab_focus();
  shown.frame();
  sendKey(shown.window, GDK_KEY_1);
  shown.frame();
  shown.frame();
  auto* entry = dynamic_cast<Gtk::Entry*>(shown.window.get_focus());
  if (!entry) return state.SkipWithError("no editor opened");
  for (auto _ : state) {
    if (entry->get_text_length() > 6) {
      state.PauseTiming();
      entry->set_text("1");
      shown.frame();
      state.ResumeTiming();
    }
    sendKey(shown.window, GDK_KEY_5);
    shown.frame();
  }
}
BENCHMARK(BM_TableTypedKeyPreview)->Unit(benchmark::kMillisecond);

// The preview's own work, before layout and paint: the text parsed, the draft written, the bound rows and the
// totals bound again.
void BM_TableTypedKeyPreviewBinding(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  const std::shared_ptr<LineItem> leaf =
      shown.items.front()->childLineItems.front()->childLineItems.front()->childLineItems.front();
  (void)shown.table->state().activateCell(leaf, LineItemTableField::unitPrice);
  shown.frame();
  if (!shown.table->state().editor()) return state.SkipWithError("no editor opened");
  const std::string texts[] = {"15", "155"};
  int round = 0;
  for (auto _ : state) shown.table->state().previewText(texts[round++ % 2]);
}
BENCHMARK(BM_TableTypedKeyPreviewBinding)->Unit(benchmark::kMillisecond);

// A selection move's own work, before layout and paint.
void BM_TableArrowStepBinding(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  const std::string first = shown.items.front()->id.value_or("");
  const std::string second = shown.items.front()->childLineItems.front()->id.value_or("");
  int round = 0;
  for (auto _ : state) shown.table->state().selectCell({round++ % 2 ? first : second, LineItemTableField::quantity});
}
BENCHMARK(BM_TableArrowStepBinding)->Unit(benchmark::kMillisecond);

// The peer's edit: one cell of the store set anew, to the painted frame.
void BM_TreeViewPeerCellChange(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTreeView shown(tree());
  Gtk::TreeModel::Row row = *shown.store->get_iter("0:0:0:0");
  int round = 0;
  for (auto _ : state) {
    row[shown.columns.texts[3]] = "$" + std::to_string(++round % 1000) + ".00";
    shown.frame();
  }
}
BENCHMARK(BM_TreeViewPeerCellChange)->Unit(benchmark::kMillisecond);

// The bare baseline of a frame: the shown table painted again with nothing changed.
void BM_TableStillFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  for (auto _ : state) shown.frame();
}
BENCHMARK(BM_TableStillFrame)->Unit(benchmark::kMillisecond);

// One scroll step of 240 px through every row.
void BM_TableScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTable shown;
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.table->rowList().scrollAdjustment();
  for (auto _ : state) {
    double next = adjustment->get_value() + 240;
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
  }
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMillisecond);

void BM_TreeViewPeerScrollFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  ShownTreeView shown(tree());
  const Glib::RefPtr<Gtk::Adjustment> adjustment = shown.scroller.get_vadjustment();
  for (auto _ : state) {
    double next = adjustment->get_value() + 240;
    if (next > adjustment->get_upper() - adjustment->get_page_size()) next = 0;
    adjustment->set_value(next);
    shown.frame();
  }
}
BENCHMARK(BM_TreeViewPeerScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
