/*
 * Drives a real line-item table inside a test window and checks what it shows, which cell is
 * selected or edited, and which patches it sends. The fixture builds rows from one small tree,
 * feeds synthetic key and button events through GTK, and reads the result back from widgets found
 * by name or from the table's state. Saves go through a queue whose callback records each patch
 * and then fails at once or waits on one shared completer, so a test decides when a save ends.
 * Events need a settle before the widgets are read, and fades and scrolls move on when the clock
 * is advanced. A second fixture puts the table on a router page to check when going back is held
 * up.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"

#include <gtest/gtest.h>

#include <set>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "platform/state/provider_container.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table_cell.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_autocomplete_field.h"
#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_items_components.h"
#include "platform/prefs/preferences.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shared/src/models/units.h"
#include "shared/src/widgets/drag_handle.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_table_test {
namespace {

using Field = LineItemTableField;
using namespace std::chrono_literals;
using Items = std::vector<std::shared_ptr<LineItem>>;

// An unnamed leaf with a margin, a priced group without a unit, and a leaf with evidence and a dependency under its
// banner.
constexpr const char* kTree = R"json([
  {"id":"a","quantity":2,"unit":"m2","unitPrice":40,"margin":0.2,
   "citations":[{"type":"web_url","label":"Supplier","sourceUrl":"https://example.com"}]},
  {"id":"g","name":"Bathroom","lineItemType":"GROUP","quantity":1,"childLineItems":[
    {"id":"c1","name":"Tiles","quantity":10,"unit":"m2","unitPrice":30,"costBeforeMargin":300,"cost":300}]},
  {"id":"b","name":"Paint","quantity":3,"unit":"l","unitPrice":12.5,"warningMessage":"Check the coverage",
   "costExplanation":"**Grounding:** qty GROUNDED (measured on plan), cost ASSUMED (rate book)",
   "dependencyLineItems":[
    {"id":"d","name":"Primer","quantity":1,"unit":"l","unitPrice":8}]}])json";

// Shared fixture for the table's tests. The item tree, the save queue and the recorded updates and
// taps live here and not in the table, so they can still be inspected after a test has destroyed
// its table.
class LineItemTableTest : public test::LineItemViewWindowTest {
 protected:
  // The saves still held end before the queue and its scope go.
  ~LineItemTableTest() override {
    // Several tests complete the held saves themselves, so the flag is checked first and the
    // completer is completed once. Events are then run while the members that the save callback
    // uses still exist, since members are destroyed after this body.
    if (!held_.isCompleted()) held_.complete();
    test::runPendingEvents();
  }

  // Reads `items_` at the time of the call, so a test that wants other items must replace them
  // before calling this. The fixed height of 420 gives the table a bounded viewport; -1 leaves the
  // width to the container.
  std::unique_ptr<LineItemTable> makeTable(LineItemTableOptions options) {
    auto table = std::make_unique<LineItemTable>(std::move(options));
    table->set_size_request(-1, 420);
    table->setRows(items_, rowsOf(items_));
    return table;
  }

  // Every item open, its dependencies under a banner.
  static std::vector<LineItemTableRowData> rowsOf(const Items& roots) {
    // For the tree above this yields six rows in the order a, g, c1, b, the banner of b, d.
    // Children and dependencies go one level deep, and the tests on row order, striping and
    // keyboard moves depend on this sequence.
    std::vector<LineItemTableRowData> rows;
    for (const auto& item : roots) {
      rows.push_back({.row = {.lineItem = item}, .isExpanded = true, .hasChildren = !item->childLineItems.empty()});
      for (const auto& child : item->childLineItems) rows.push_back({.row = {.lineItem = child, .level = 1}});
      if (!item->dependencyLineItems.empty()) {
        // The banner carries the item that owns the dependencies, so it has the same id as the row
        // of b. Code that looks at the id alone cannot tell the two apart; the flag does.
        rows.push_back({.row = {.lineItem = item, .level = 1, .isDependencyBanner = true}});
        for (const auto& dependency : item->dependencyLineItems)
          rows.push_back({.row = {.lineItem = dependency, .level = 1, .isDependency = true}});
      }
    }
    return rows;
  }

  // Options for a table that can be edited: the queue is set and taps are recorded by id. The tap
  // callback captures the fixture, so a table built from these options must not outlive it.
  LineItemTableOptions editable() {
    LineItemTableOptions options;
    options.saves = saves_;
    options.showTotals = true;
    options.onItemTap = [this](const std::shared_ptr<LineItem>& item) { taps_.push_back(item->id.value_or("")); };
    options.onOpenDetails = [](const std::shared_ptr<LineItem>&) {};
    options.onDelete = [](const std::shared_ptr<LineItem>&) {};
    return options;
  }

  std::shared_ptr<LineItem> item(const std::string& id) { return LineItemsComponents::findLineItemByUid(items_, id); }

  // A key as GTK delivers it to the window, which hands it to the focused widget first.
  void key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    // GTK expects a press to be followed by its release, so both are sent before the events are
    // settled.
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      // Freeing the event drops a reference on its window, so the event is given one of its own;
      // without it the window would lose a reference that others hold.
      event->key.window = GDK_WINDOW(g_object_ref(window_.get_window()->gobj()));
      event->key.keyval = keyval;
      event->key.state = modifiers;
      event->key.time = GDK_CURRENT_TIME;
      // GTK reads the device of an input event while handling it, and a hand-made event has none
      // until it is set.
      gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(GTK_WIDGET(window_.gobj()), event);
      gdk_event_free(event);
    }
    settle();
  }

  // The fill and frame of a display cell.
  BoxDecoration cellLook(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    auto* frame = label ? dynamic_cast<LineItemTableCell*>(label->get_parent()) : nullptr;
    // A missing cell returns a colour that no expectation here uses. An empty decoration would not
    // do as the fallback, because it is what an unselected cell is compared with.
    return frame ? frame->decoration() : BoxDecoration{.color = Color{1}};
  }

  // The background of a row: the first decorated box inside it.
  Color rowColor(const std::string& id) {
    Gtk::Widget* row = find("line_item_table_row_" + id);
    std::vector<DecoratedBox*> boxes = row ? test::shownOfType<DecoratedBox>(*row) : std::vector<DecoratedBox*>{};
    // The same odd colour as for a missing cell, so that a row that isn't shown fails the
    // comparison.
    return boxes.empty() ? Color{1} : boxes.front()->decoration().color;
  }

  // The top border's width and colour of the editor while it has the focus (the display's window may not be active,
  // which GTK needs to mark it focused itself).
  static std::pair<int, Color> borderOf(Gtk::Entry& entry) {
    GtkStyleContext* context = entry.get_style_context()->gobj();
    // The focused state is added to the entry's own context, so it is saved here and restored
    // below; otherwise the entry would stay styled as focused after the measurement.
    gtk_style_context_save(context);
    const auto state = GtkStateFlags(gtk_style_context_get_state(context) | GTK_STATE_FLAG_FOCUSED);
    gtk_style_context_set_state(context, state);
    GtkBorder border;
    gtk_style_context_get_border(context, state, &border);
    GdkRGBA* rgba = nullptr;
    // The context hands out a newly allocated colour, which is why it is freed below once it has
    // been converted. The conversion adds 0.5 before cutting to an integer to round: a channel of
    // 0.5 gives 127.5 + 0.5 = 128.
    gtk_style_context_get(context, state, "border-top-color", &rgba, nullptr);
    gtk_style_context_restore(context);
    const Color color =
        Color::fromArgb(static_cast<int>(rgba->alpha * 255 + 0.5), static_cast<int>(rgba->red * 255 + 0.5),
                        static_cast<int>(rgba->green * 255 + 0.5), static_cast<int>(rgba->blue * 255 + 0.5));
    gdk_rgba_free(rgba);
    return {border.top, color};
  }

  // A primary button press (and with `andRelease` its release) at x, y in the widget's own window, as GTK hands it
  // from the display.
  void press(Gtk::Widget& widget, double x, double y, bool andRelease = false) {
    button(widget, GDK_BUTTON_PRESS, x, y);
    if (andRelease) button(widget, GDK_BUTTON_RELEASE, x, y);
    settle();
  }
  void release(Gtk::Widget& widget, double x, double y) {
    button(widget, GDK_BUTTON_RELEASE, x, y);
    settle();
  }
  // The event goes to the display window the widget is drawn in, at the point in that window's coordinates.
  static void button(Gtk::Widget& widget, GdkEventType type, double x, double y) {
    GdkEvent* event = gdk_event_new(type);
    const Gtk::Allocation place = widget.get_allocation();
    // A child with its own window takes coordinates from that window's corner. A widget without
    // one is drawn in an ancestor's window, where its allocation says how far its corner is from
    // the origin: a point 4, 4 in a cell allocated at 200, 90 becomes 204, 94.
    const bool own = widget.get_has_window() && widget.get_parent();
    event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->button.button = 1;
    event->button.x = own ? x : place.get_x() + x;
    event->button.y = own ? y : place.get_y() + y;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // Goes through GTK's main dispatch, so the event bubbles from the widget up through its
    // parents as a real click would. This lets a row or the window react to a press on a cell.
    gtk_main_do_event(event);
    gdk_event_free(event);
  }

  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    // A missing label gives a marker and not an empty string, so an expectation cannot mix up an
    // absent cell with a blank one.
    return label ? std::string(label->get_text()) : "<none>";
  }

  Gtk::Entry* editor(const std::string& id, const std::string& field) {
    return findAs<Gtk::Entry>("line_item_table_editor_" + id + "_" + field);
  }

  void select(LineItemTable& table, const std::string& id, Field field) {
    // Selecting goes straight to the state and leaves the keyboard focus alone, so the grid is
    // focused too. Without that, the keys a test sends next could end in another widget.
    table.state().selectCell({id, field});
    table.grid().grab_focus();
    settle();
  }

  Items items_ = test::itemsFrom(kTree);
  std::vector<std::string> updates_;
  // The assessment's line-item queue as the editor keeps one, in a scope of the test's own.
  platform::SaveScope scope_;
  // The callback notes the patch before its outcome is chosen, so `updates_` counts attempts,
  // failed ones included. The queue is declared after the scope it works in and is therefore
  // destroyed before it.
  std::shared_ptr<LineItemTableSaves> saves_ = LineItemTableSaves::create(
      [this](std::string id, Json patch) {
        updates_.push_back(id + " " + patch.dump());
        if (failing_) return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("offline")));
        return held_.future();
      },
      {.name = "line item",
       .merge =
           [](Json& into, Json next) {
             // A later patch wins key by key and other keys stay: merging {"quantity":5} into
             // {"quantity":4,"unit":"l"} leaves {"quantity":5,"unit":"l"}.
             for (auto& [key, value] : next.items()) into[key] = std::move(value);
           },
       .holdBehindFailure = true},
      scope_);
  std::vector<std::string> taps_;
  // Read at the moment a save is sent. Setting it later does not change a save already waiting on
  // the completer, so one test can have a held save and a failed one side by side.
  bool failing_ = false;
  // One completer stands behind all the held saves, so completing it ends them together, and a
  // save sent afterwards finds its future already done.
  platform::Completer<void> held_;
};

TEST_F(LineItemTableTest, ShowsTheHeaderTheCellsAndTheBannerAndScrollsSidewaysWhenNarrow) {
  LineItemTableOptions options = editable();
  options.showMarkup = true;
  auto table = makeTable(options);
  show(*table, 1280, 600);
  for (const char* column : {"name", "quantity", "unit", "unitPrice", "sources", "margin", "cost", "actions"}) {
    EXPECT_TRUE(shown(std::string("line_item_table_header_") + column)) << column;
    EXPECT_TRUE(shown(std::string("line_item_table_resize_") + column)) << column;
  }
  EXPECT_EQ(find("line_item_table_header_unitPrice")->get_allocated_width(), 128);
  EXPECT_EQ(text("line_item_table_a_name"), "Unnamed line item");
  // The item stores a margin of 0.2, a share of the price, while this table shows markup, a share
  // of the cost: 0.2 / (1 - 0.2) = 0.25, hence 25.0%.
  EXPECT_EQ(text("line_item_table_a_margin"), "25.0%");
  EXPECT_EQ(text("line_item_table_a_quantity"), "2");
  // The group has no cost of its own in the tree; the 300 comes from its one child, times the
  // group's quantity of 1.
  EXPECT_EQ(text("line_item_table_g_cost"), "$300.00");
  EXPECT_TRUE(shown("line_item_table_a_sources"));
  EXPECT_EQ(find("line_item_table_a_sources")->get_tooltip_text(), "Show citations and measurements");
  EXPECT_FALSE(shown("line_item_table_b_sources"));
  EXPECT_TRUE(shown("line_item_table_banner_b"));
  EXPECT_TRUE(shown("line_item_table_b_warning"));
  EXPECT_FALSE(shown("line_item_table_a_warning"));
  EXPECT_TRUE(shown("line_item_table_g_expand"));
  EXPECT_FALSE(shown("line_item_table_d_expand")) << "no expand button on a dependency row";
  EXPECT_FALSE(shown("line_item_table_c1_expand"));
  (void)test::saveScreenshot(*table, "line_item_table_1280");

  show(*table, 800, 600);
  Glib::RefPtr<Gtk::Adjustment> sideways = table->scroller().get_hadjustment();
  // The columns keep their total of 1216 pixels in a window of 800, so the difference has to be
  // scrolled and is not squeezed out of the cells.
  EXPECT_EQ(sideways->get_upper(), 1216);
  EXPECT_LT(sideways->get_page_size(), sideways->get_upper());
  // The total is off to the right at this width, so selecting it starts a scroll. Settling handles
  // events without moving the animation clock, which is why the value is still 0 on the next line.
  select(*table, "a", Field::cost);
  EXPECT_EQ(sideways->get_value(), 0) << "the scroll eases in";
  advance(60ms);
  const double halfway = sideways->get_value();
  advance(60ms);
  const double target = sideways->get_value();
  EXPECT_GT(target, 0) << "the selected total scrolled into view in 120 ms";
  EXPECT_GT(halfway, target / 2) << "ease-out: more than half the way at half the time";
  EXPECT_LT(halfway, target);
  // The value taken after 120 ms counts as the target only if the scroll has ended by then, so
  // another 60 ms must leave it unchanged.
  advance(60ms);
  EXPECT_EQ(sideways->get_value(), target);
  (void)test::saveScreenshot(*table, "line_item_table_800");
}

TEST_F(LineItemTableTest, TheSourcesMenuListsTheCitationsAndOpensOneWithATarget) {
  std::vector<std::string> opened;
  LineItemTableOptions options = editable();
  options.onOpenCitation = [&opened](LineItemCitation citation) {
    opened.push_back(citation.label.value_or(""));
    return platform::Future<void>::ready();
  };
  auto table = makeTable(options);
  show(*table, 1280, 600);
  findAs<Gtk::Button>("line_item_table_a_sources")->clicked();
  settle();
  // A popup menu sits in a window of its own and cannot be found by name below the test window, so
  // it is looked up through the button it is attached to. GTK owns the returned list, so it must
  // not be freed.
  GList* menus = gtk_menu_get_for_attach_widget(find("line_item_table_a_sources")->gobj());
  ASSERT_NE(menus, nullptr);
  Gtk::Menu* menu = Glib::wrap(GTK_MENU(menus->data));
  const std::vector<std::string> labels = textsIn(*menu);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "Supplier");
  Gtk::MenuItem* first = dynamic_cast<Gtk::MenuItem*>(menu->get_children().front());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->is_sensitive());
  first->activate();
  settle();
  EXPECT_EQ(opened, std::vector<std::string>{"Supplier"});
  menu->popdown();
}

TEST_F(LineItemTableTest, KeysOpenCommitAndMoveAndEscapeRestores) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  select(*table, "b", Field::quantity);
  key(GDK_KEY_F2);
  Gtk::Entry* entry = editor("b", "quantity");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(entry->get_text()), "3");
  entry->set_text("4");
  settle();
  key(GDK_KEY_Tab);
  EXPECT_NE(editor("b", "unit"), nullptr) << "Tab moved to the unit";
  // The number travels as a floating-point value, so the typed 4 is written as 4.0 in the patch.
  EXPECT_EQ(updates_, (std::vector<std::string>{R"(b {"quantity":4.0})"}));
  key(GDK_KEY_Escape);
  EXPECT_FALSE(table->state().editor());
  // Escape closed the editor but kept the unit of b selected, so Down starts there. The next row
  // is the banner, which has no cells to select, and the selection lands on d in the same column.
  key(GDK_KEY_Down);
  EXPECT_EQ(table->state().selectedCell(), (LineItemTableCellAddress{"d", Field::unit})) << "the banner is skipped";
  key(GDK_KEY_7);
  entry = editor("d", "unit");
  ASSERT_NE(entry, nullptr);
  // The typed character replaces the old "l" and isn't added to it. The Escape that follows throws
  // it away, so the cell shows "l" again and no patch is sent.
  EXPECT_EQ(std::string(entry->get_text()), "7") << "a character opens the editor with it";
  key(GDK_KEY_Escape);
  EXPECT_EQ(text("line_item_table_d_unit"), "l");
  select(*table, "a", Field::cost);
  // The total is the last cell that can be selected in a row, so Right carries on at the first
  // cell of the next row, which is the group.
  key(GDK_KEY_Right);
  EXPECT_EQ(table->state().selectedCell(), (LineItemTableCellAddress{"g", Field::name}));
}

TEST_F(LineItemTableTest, ShowsAnEditorsErrorASavingRowAndARetryRow) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  select(*table, "b", Field::unitPrice);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("b", "unitPrice"), nullptr);
  editor("b", "unitPrice")->set_text("1,250");
  settle();
  // The comma is read as a thousands separator, and the draft follows the text while the editor is
  // still open, before anything is committed.
  EXPECT_EQ(table->state().draftOf(*item("b")).unitPrice, 1250);
  editor("b", "unitPrice")->set_text("lots");
  settle();
  EXPECT_EQ(std::string(editor("b", "unitPrice")->get_tooltip_text()), "Enter a valid number");
  key(GDK_KEY_Tab);
  EXPECT_NE(editor("b", "unitPrice"), nullptr) << "a refused commit keeps the editor";
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // The border colours below are those of a focused editor, so the refused Tab must have left the
  // focus where it was.
  ASSERT_TRUE(editor("b", "unitPrice")->is_focus());
  EXPECT_EQ(borderOf(*editor("b", "unitPrice")), std::make_pair(2, scheme.error)) << "focused, in error";
  (void)test::saveScreenshot(*table, "line_item_table_editor_error");
  editor("b", "unitPrice")->set_text("14");
  settle();
  EXPECT_EQ(borderOf(*editor("b", "unitPrice")), std::make_pair(2, scheme.primary)) << "focused, valid";
  key(GDK_KEY_Return);
  EXPECT_NE(editor("d", "unitPrice"), nullptr) << "Enter moved down past the banner";
  key(GDK_KEY_Escape);
  // Enter committed 14 for b and its save waits on the completer. Escape closed the editor of d
  // that Enter had opened and has no effect on that save.
  EXPECT_TRUE(table->state().isSaving("b"));
  // From here on new saves fail. The one of b was sent before and stays pending, so the table
  // shows a saving row and a retry row at the same time.
  failing_ = true;
  select(*table, "a", Field::quantity);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("a", "quantity"), nullptr);
  editor("a", "quantity")->set_text("5");
  settle();
  key(GDK_KEY_Return);
  EXPECT_TRUE(shown("line_item_table_a_retry"));
  EXPECT_EQ(find("line_item_table_a_retry")->get_tooltip_text(), "Retry update");
  (void)test::saveScreenshot(*table, "line_item_table_saving_and_retry");
  held_.complete();
  settle();
}

TEST_F(LineItemTableTest, AColumnDragStopsAtItsMinimumAndADoubleClickRestoresAndStoresTheDefault) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  // 128 - 500 would be negative; the width stops at the column's minimum of 96.
  table->resizeColumn(LineItemTableColumn::unitPrice, -500);
  settle();
  // The widths are in column order: name, quantity, unit, unit price, so index 3 is the unit
  // price.
  EXPECT_EQ(table->columnWidths()[3], 96);
  EXPECT_EQ(find("line_item_table_header_unitPrice")->get_allocated_width(), 96);
  table->resetColumnWidth(LineItemTableColumn::unitPrice);
  // The widths are written asynchronously, so the loop runs until the key turns up. Each pass
  // opens the preferences anew and reads them only when they are ready, because the result can't
  // be taken earlier.
  ASSERT_TRUE(test::runLoopUntil([] {
    auto opening = platform::Preferences::open();
    return opening.isReady() && opening.get().containsKey("line_item_table_column_widths_v1");
  }));
  EXPECT_EQ(table->columnWidths()[3], 128);
  const std::string stored =
      test::runUntilComplete(platform::Preferences::open()).getString("line_item_table_column_widths_v1").value();
  EXPECT_NE(stored.find(R"("unitPrice":128.0)"), std::string::npos) << stored;
  // The stored value holds the widths of columns that were not touched as well, here the actions
  // at 164.
  EXPECT_NE(stored.find(R"("actions":164.0)"), std::string::npos) << stored;
}

TEST_F(LineItemTableTest, ACellPressIsNoRowTapAndAReadOnlyGridOpensNothing) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  table->state().beginCellPointer(item("b"), Field::name);
  EXPECT_NE(editor("b", "name"), nullptr);
  // No save queue is set and `readOnly` keeps its default, so it is the missing queue that keeps
  // the editors shut here, both for a pointer press and for F2 on a selected cell.
  LineItemTableOptions readOnly;
  readOnly.onItemTap = [this](const std::shared_ptr<LineItem>& tapped) { taps_.push_back(tapped->id.value_or("")); };
  auto muted = makeTable(readOnly);
  show(*muted, 1280, 600);
  muted->state().beginCellPointer(item("b"), Field::name);
  EXPECT_FALSE(muted->state().editor());
  select(*muted, "b", Field::name);
  key(GDK_KEY_F2);
  EXPECT_FALSE(muted->state().editor());
}

TEST_F(LineItemTableTest, FiveThousandRowsBindOnlyThoseInView) {
  Items many;
  for (int i = 0; i < 5000; ++i)
    many.push_back(test::itemFrom(R"({"id":"r)" + std::to_string(i) + R"(","quantity":1})"));
  // Replaced before the table is built, since `makeTable` takes its rows from this member.
  items_ = many;
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  EXPECT_EQ(table->rowList().rowCount(), 5000u);
  // The count of rows is the full 5000 while widgets exist for fewer than 40, so a change that
  // binds a row per item shows up here and not just as a slow table.
  EXPECT_LT(table->rowList().boundCount(), 40u);
}

TEST_F(LineItemTableTest, ATableDestroyedWhileSavingSendsItsEditAndTouchesNothingAfter) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  select(*table, "b", Field::quantity);
  key(GDK_KEY_Return);
  editor("b", "quantity")->set_text("6");
  settle();
  key(GDK_KEY_Return);
  ASSERT_TRUE(table->state().isSaving("b"));
  // Enter had moved on and opened the quantity of d. That editor is closed without a change so
  // that the unit of b can be opened next.
  key(GDK_KEY_Escape);
  select(*table, "b", Field::unit);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("b", "unit"), nullptr);
  editor("b", "unit")->set_text("kg");
  settle();
  // The table goes with "kg" typed but not committed and with the quantity still being saved. The
  // queue belongs to the fixture and outlives it, so completing the save afterwards must not reach
  // back into the table.
  table.reset();
  held_.complete();
  settle();
  // Two patches and not one merged patch, because the quantity had already been sent when the unit
  // was added.
  EXPECT_EQ(updates_, (std::vector<std::string>{R"(b {"quantity":6.0})", R"(b {"unit":"kg"})"}));
}

TEST_F(LineItemTableTest, TheListsTableModeShowsTheGridOnlyWithAnUpdate) {
  platform::ProviderContainer container;
  container.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  for (const bool withUpdate : {true, false}) {
    SCOPED_TRACE(withUpdate);
    HierarchicalLineItemsListOptions options;
    // The display mode is table in both passes; this option alone decides whether the list shows
    // the grid.
    if (withUpdate) options.saves = LineItemSaveToasts{};
    options.unitSystem = "imperial";
    HierarchicalLineItemsList list(container, "asm-1", options);
    list.set_size_request(-1, 500);
    list.setLineItems(items_);
    show(list, 1280, 600);
    EXPECT_EQ(shown("line_item_table"), withUpdate);
    EXPECT_EQ(shown("line_item_table_b_quantity"), withUpdate);
    if (!withUpdate) continue;
    (void)test::saveScreenshot(list, "line_item_table_in_list");
    auto* table = findAs<LineItemTable>("line_item_table");
    ASSERT_NE(table, nullptr);
    // The grid's rows drag as the cards do and are registered for the list's jumps.
    Gtk::Widget* row = list.rowContexts().find("b");
    ASSERT_NE(row, nullptr) << "the grid's row of b is registered";
    EXPECT_TRUE(row->is_ancestor(*table));
    LineItemDraggableRow* wrapper = nullptr;
    // The registered widget is the row itself, so the wrapper is searched for among its parents,
    // however many boxes lie between them.
    for (Gtk::Widget* up = row; up && !wrapper; up = up->get_parent())
      wrapper = dynamic_cast<LineItemDraggableRow*>(up);
    ASSERT_NE(wrapper, nullptr) << "the row sits in a draggable row";
    ASSERT_FALSE(wrapper->handle().inputs().items.empty());
    EXPECT_EQ(wrapper->handle().inputs().items.front()->id, "b") << "its handle drags b";
    (void)table->state().activateCell(item("b"), Field::unit);
    settle();
    auto* unit = dynamic_cast<LineItemUnitAutocompleteField*>(editor("b", "unit"));
    ASSERT_NE(unit, nullptr);
    // An empty text matches every option, so the suggestions are the whole set for the unit system
    // the list was given.
    unit->set_text("");
    EXPECT_EQ(unit->suggestions(), lineItemUnitOptionsForSystem("imperial")) << "the list's unit system";
    // A table destroyed with an open edit still sends it, so the emptied unit is cancelled before
    // the list goes out of scope.
    table->state().cancelActive();
  }
}

TEST_F(LineItemTableTest, TheNameCellShowsTheGroundingBadgeAndTheRowIsTintedByItsBand) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  // The evidence of b mixes a grounded quantity with an assumed cost, and the row takes the
  // assumed band. Its tint is laid at 7% over the background of odd rows, while a has no evidence
  // and shows the plain background of even rows.
  EXPECT_TRUE(shown("line_item_table_b_grounding"));
  EXPECT_FALSE(shown("line_item_table_a_grounding"));
  EXPECT_FALSE(shown("line_item_table_g_grounding")) << "no descendant of the group has evidence";
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // b is the fourth row (odd), a the first (even).
  EXPECT_EQ(rowColor("b"), lineItemGroundingColor(Brightness::light, LineItemGroundingBand::assumed)
                               .withOpacity(0.07)
                               .over(scheme.surfaceContainerLowest));
  EXPECT_EQ(rowColor("a"), scheme.surface);
}

TEST_F(LineItemTableTest, TheSelectionFadesInAndOutOver80Milliseconds) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  select(*table, "a", Field::quantity);
  // The fade must have run its full 80 ms before the cell can equal the selected look exactly.
  advance(80ms);
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  const BoxDecoration selected{.color = scheme.primaryContainer.withOpacity(0.35),
                               .border = BoxBorder{.color = scheme.primary, .width = 1.5},
                               .radius = BorderRadius::circular(4)};
  EXPECT_EQ(cellLook("line_item_table_a_quantity"), selected);
  key(GDK_KEY_Right);
  // Halfway through, both cells are partly tinted: the old one fades out while the new one fades
  // in, and neither jumps.
  advance(40ms);
  const BoxDecoration coming = cellLook("line_item_table_a_unit");
  const BoxDecoration going = cellLook("line_item_table_a_quantity");
  EXPECT_GT(coming.color.alpha(), 0);
  EXPECT_LT(coming.color.alpha(), selected.color.alpha());
  EXPECT_GT(going.color.alpha(), 0);
  EXPECT_LT(going.color.alpha(), selected.color.alpha());
  advance(40ms);
  EXPECT_EQ(cellLook("line_item_table_a_unit"), selected);
  // An unselected cell ends with no fill and no border at all, not with a transparent remainder of
  // the selection.
  EXPECT_EQ(cellLook("line_item_table_a_quantity"), BoxDecoration{});
}

TEST_F(LineItemTableTest, ShowsTheReviewActionLeadingHeaderAndRowWrapperAndRegistersTheRows) {
  // Declared before the table, as are the label and the sets the callbacks write to, because the
  // rows still call back while the table is being destroyed.
  LineItemRowContexts contexts;
  std::vector<bool> approvals;
  std::set<std::string> wrapped;
  Gtk::Label leading("Above the header");
  leading.set_name("leading_header");
  LineItemTableOptions options = editable();
  options.leadingHeader = &leading;
  options.rowWrapper = [&](LineItemDraggableRow& wrapper, const LineItemTableRowData& row) {
    wrapped.insert(row.row.lineItem->id.value_or(""));
    wrapper.bind(row.row.lineItem, {row.row.lineItem}, {}, false);
  };
  options.onRegisterRowContext = [&](const std::string& id, Gtk::Widget& view) { contexts.registerRow(id, view); };
  options.onUnregisterRowContext = [&](const std::string& id, Gtk::Widget& view) { contexts.unregisterRow(id, view); };
  // Built by hand and not with `makeTable`, since the first row gets its review action before the
  // rows are set.
  auto table = std::make_unique<LineItemTable>(options);
  table->set_size_request(-1, 420);
  std::vector<LineItemTableRowData> rows = rowsOf(items_);
  rows.front().reviewAction =
      ReviewApprovalButtonInputs{.id = "a", .onChanged = [&](bool approved) { approvals.push_back(approved); }};
  table->setRows(items_, rows);
  show(*table, 800, 600);

  EXPECT_TRUE(shown("leading_header"));
  int x = 0;
  int y = 0;
  // Gives the label's top left corner in the header's coordinates, so a negative y means that the
  // label starts higher up than the header.
  ASSERT_TRUE(leading.translate_coordinates(*find("line_item_table_header"), 0, 0, x, y));
  EXPECT_LT(y, 0) << "above the header row";
  EXPECT_EQ(table->scroller().get_hadjustment()->get_upper(), 1216 + 24) << "the handle lane leads the columns";
  // The set of wrapped ids cannot show whether the banner was wrapped, because the banner has the
  // id of b. The count of handles can: six rows, five handles.
  EXPECT_EQ(test::shownOfType<DragHandle>(*table).size(), 5u) << "one handle per item row, none on the banner";
  EXPECT_EQ(wrapped, (std::set<std::string>{"a", "g", "c1", "b", "d"}));
  auto* review = findAs<Gtk::Button>("review_item_a");
  ASSERT_NE(review, nullptr);
  EXPECT_TRUE(shown("review_item_a"));
  EXPECT_FALSE(shown("review_item_b"));
  review->clicked();
  EXPECT_EQ(approvals, std::vector<bool>{true});
  for (const char* id : {"a", "g", "c1", "b", "d"}) {
    ASSERT_NE(contexts.find(id), nullptr) << id;
    // The widget registered for b must be its item row and not the banner that carries the same
    // item.
    EXPECT_EQ(contexts.find(id)->get_name(), std::string("line_item_table_row_") + id);
  }
  (void)test::saveScreenshot(*table, "line_item_table_with_handles");
  table.reset();
  EXPECT_EQ(contexts.size(), 0u) << "rows that went unregister";
}

TEST_F(LineItemTableTest, FollowsTheThemeLiveAndShowsTheBannerAndSavingRowsAt800) {
  auto table = makeTable(editable());
  show(*table, 800, 600);
  select(*table, "b", Field::quantity);
  key(GDK_KEY_Return);
  editor("b", "quantity")->set_text("5");
  settle();
  key(GDK_KEY_Return);
  key(GDK_KEY_Escape);
  // Enter moved the selection to the quantity of d and Escape left it there. The fade is run to
  // its end so that the colour checked in the dark theme below is the final one.
  advance(80ms);
  ASSERT_TRUE(table->state().isSaving("b"));
  EXPECT_TRUE(shown("line_item_table_banner_b"));
  // Scrolled to the actions, where the saving row shows its spinner.
  Glib::RefPtr<Gtk::Adjustment> sideways = table->scroller().get_hadjustment();
  // The largest value an adjustment can take is its upper end less one page, for example 1216 -
  // 800 = 416.
  sideways->set_value(sideways->get_upper() - sideways->get_page_size());
  settle();
  EXPECT_TRUE(shown("line_item_table_b_details"));
  (void)test::saveScreenshot(*table, "line_item_table_800_banner_and_saving");
  {
    // Holds for this block and switches the theme while the table is on screen, so the colours
    // below show that existing rows and cells restyle without being built again. The scheme is
    // read afresh because the earlier one belongs to the light theme.
    test::ScopedScreenTheme dark(Brightness::dark);
    settle();
    const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
    ASSERT_EQ(scheme.brightness, Brightness::dark);
    EXPECT_EQ(rowColor("a"), scheme.surface);
    EXPECT_EQ(cellLook("line_item_table_d_quantity").color, scheme.primaryContainer.withOpacity(0.35));
    (void)test::saveScreenshot(window_, "line_item_table_dark");
  }
  held_.complete();
  settle();
}

TEST_F(LineItemTableTest, ATapOutsideCommitsAnEditorThatLostTheFocus) {
  auto table = makeTable(editable());
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  Gtk::Entry elsewhere;
  page.pack_start(*table, Gtk::PACK_SHRINK);
  page.pack_start(elsewhere, Gtk::PACK_SHRINK);
  show(page, 1280, 600);
  select(*table, "b", Field::quantity);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("b", "quantity"), nullptr);
  editor("b", "quantity")->set_text("6");
  settle();
  // The point lies near the bottom of the 600-pixel page, outside the table. The page itself
  // doesn't take the focus, so the editor keeps it and stays open.
  press(window_, 20, 580);
  EXPECT_NE(editor("b", "quantity"), nullptr) << "the editor kept the focus";
  EXPECT_TRUE(updates_.empty());
  elsewhere.grab_focus();
  // The same press as before; the difference is that the focus has moved to the other entry, and
  // now the press commits the edit.
  press(window_, 20, 580);
  EXPECT_FALSE(table->state().editor()) << "committed once it lost the focus";
  EXPECT_EQ(updates_, std::vector<std::string>{R"(b {"quantity":6.0})"});
  held_.complete();
  settle();
}

TEST_F(LineItemTableTest, PressingACellOpensItAndReleasingAGroupsPriceOpensItsUnitAndNoRowTapFires) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  // Press and release are sent together, so this also shows that the release does not close the
  // editor the press has opened.
  press(*find("line_item_table_b_quantity"), 4, 4, true);
  EXPECT_NE(editor("b", "quantity"), nullptr) << "opened on press";
  key(GDK_KEY_Escape);
  // The group has no unit: a press on its price waits for the release and opens the unit.
  press(*find("line_item_table_g_unitPrice"), 4, 4, false);
  EXPECT_EQ(editor("g", "unit"), nullptr);
  // The price of a group without a unit leads to the unit first, so the editor that opens belongs
  // to another cell than the one pressed.
  release(*find("line_item_table_g_unitPrice"), 4, 4);
  EXPECT_NE(editor("g", "unit"), nullptr) << "opened on release";
  EXPECT_TRUE(taps_.empty()) << "a cell press is no row tap";
  key(GDK_KEY_Escape);
}

// The row finds the cell under the pointer itself: its inset beside the text belongs to it, and the row outside its
// cells is a tap on the row.
TEST_F(LineItemTableTest, APressInACellsInsetOpensThatCellAndOneBesideTheButtonsTapsTheRow) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  Gtk::Widget& row = *find("line_item_table_row_b");
  // The label's parent is the frame of the cell. A point 3 pixels to its left is on neither of
  // them, so the row has to work out which cell it belongs to.
  const Gtk::Allocation unit = find("line_item_table_b_unit")->get_parent()->get_allocation();
  press(row, unit.get_x() - 3, unit.get_y() + unit.get_height() / 2, true);
  EXPECT_NE(editor("b", "unit"), nullptr) << "the inset left of the unit's slot";
  EXPECT_TRUE(taps_.empty());
  key(GDK_KEY_Escape);
  const Gtk::Allocation details = find("line_item_table_b_details")->get_allocation();
  // Ten pixels left of the details button is inside the row but in none of its cells, so the press
  // and release count as one tap on b.
  press(row, details.get_x() - 10, details.get_y() + details.get_height() / 2, true);
  EXPECT_FALSE(table->state().editor());
  EXPECT_EQ(taps_, std::vector<std::string>{"b"});
}

TEST_F(LineItemTableTest, AReadOnlyGridIsMutedAndOpensNoEditor) {
  LineItemTableOptions options = editable();
  // The save queue is still set here, so this flag on its own has to mute the text and turn off
  // both selecting and editing by pointer.
  options.readOnly = true;
  auto table = makeTable(options);
  show(*table, 1280, 600);
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  // Takes the label's markup and not its plain text, because the colour is written into the
  // markup.
  const std::string muted = findAs<Gtk::Label>("line_item_table_b_quantity")->get_label();
  EXPECT_NE(muted.find(scheme.onSurfaceVariant.css()), std::string::npos) << muted;
  press(*find("line_item_table_b_quantity"), 4, 4, true);
  EXPECT_FALSE(table->state().editor());
  EXPECT_FALSE(table->state().selectedCell());
  // The counterpart: the same cell in an editable table uses the normal text colour, which shows
  // that the muted one comes from the flag.
  auto editableTable = makeTable(editable());
  show(*editableTable, 1280, 600);
  const std::string plain = findAs<Gtk::Label>("line_item_table_b_quantity")->get_label();
  EXPECT_NE(plain.find(scheme.onSurface.css()), std::string::npos) << plain;
}

TEST_F(LineItemTableTest, AnEmbeddedTableScrollsOnlySidewaysToTheSelectedCell) {
  LineItemTableOptions options = editable();
  options.embedded = true;
  // Gets no fixed height, unlike the tables from `makeTable`, because the page around it does the
  // vertical scrolling.
  auto table = std::make_unique<LineItemTable>(options);
  table->setRows(items_, rowsOf(items_));
  Gtk::ScrolledWindow page;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label above("Above the table");
  // Leaves about 100 of the page's 400 pixels for the table, so a table that scrolled its
  // ancestors to the last row, d, would move the page.
  above.set_size_request(-1, 300);
  column.pack_start(above, Gtk::PACK_SHRINK);
  column.pack_start(*table, Gtk::PACK_SHRINK);
  page.add(column);
  page.set_size_request(800, 400);
  show(page, 800, 400);
  const Glib::RefPtr<Gtk::Adjustment> down = page.get_vadjustment();
  const double before = down->get_value();
  select(*table, "d", Field::cost);
  advance(120ms);
  EXPECT_GT(table->scroller().get_hadjustment()->get_value(), 0) << "sideways to the total";
  EXPECT_EQ(down->get_value(), before) << "the page is not scrolled";
}

// The table as a page of its own above a list page, left by the router's back.
class LineItemTableLeaveTest : public LineItemTableTest {
 protected:
  void SetUp() override {
    LineItemTableTest::SetUp();
    // A skip in the base set-up returns from that function alone, so it is checked here before
    // widgets are built.
    if (IsSkipped()) return;
    platform::RouterConfig config;
    for (const char* path : {"/items", "/items/table"}) {
      platform::Route route;
      route.path = path;
      // The path is captured as a string, so the comparison below is by content and not by
      // pointer.
      route.page = [this, path = std::string(path)](const platform::RouteState&) -> Gtk::Widget* {
        if (path == "/items") {
          auto* label = Gtk::make_managed<Gtk::Label>("List");
          label->set_name("list_page");
          return label;
        }
        auto* table = Gtk::make_managed<LineItemTable>(editable());
        table->set_size_request(-1, 420);
        table->setRows(items_, rowsOf(items_));
        // The page belongs to the widget tree it is placed in. This pointer must not be used after
        // the table's page has been left.
        table_ = table;
        return table;
      };
      config.routes.push_back(route);
    }
    router_ = platform::Router::create(std::move(config));
    router_->start("/items");
    router_->push("/items/table");
    view_ = Gtk::make_managed<platform::RouterView>(router_);
    view_->set_size_request(1280, 600);
    show(*view_, 1280, 600);
    // The pointer is set when the router view builds the page, and typing needs a table that is on
    // the screen, so both are waited for.
    ASSERT_TRUE(test::runLoopUntil([&] { return table_ && table_->get_mapped(); }));
    settle();
  }

  // Types `text` into the quantity of b through an open editor.
  void typeQuantity(const std::string& text) {
    select(*table_, "b", Field::quantity);
    key(GDK_KEY_Return);
    ASSERT_NE(editor("b", "quantity"), nullptr);
    editor("b", "quantity")->set_text(text);
    settle();
  }

  // Back as the app bar's button goes: through the page's navigator.
  void back() {
    platform::Navigator::of(*table_).pop();
    settle();
  }

  bool onTable() { return router_->location() == "/items/table"; }

  std::shared_ptr<platform::Router> router_;
  platform::RouterView* view_ = nullptr;
  LineItemTable* table_ = nullptr;
};

TEST_F(LineItemTableLeaveTest, BackWithLettersInANumberStaysAndShowsTheError) {
  // The text is left in the open editor without Enter or Tab, so it is going back that tries to
  // commit it. The commit is refused, and the page and the editor both stay.
  typeQuantity("abc");
  back();
  EXPECT_TRUE(onTable());
  ASSERT_NE(editor("b", "quantity"), nullptr);
  EXPECT_EQ(std::string(editor("b", "quantity")->get_tooltip_text()), "Enter a valid number");
  EXPECT_TRUE(updates_.empty());
}

TEST_F(LineItemTableLeaveTest, TwoQuickBacksWhileSavingMakeOneAttemptAndLeaveOnceSaved) {
  typeQuantity("6");
  back();
  // Comes while the first attempt waits for the save. It must send no second patch and must not
  // add a second pop, which would go beyond the list page.
  back();
  EXPECT_TRUE(onTable()) << "still saving";
  EXPECT_EQ(updates_, std::vector<std::string>{R"(b {"quantity":6.0})"});
  held_.complete();
  // Leaving follows the end of the save through further events, so each pass settles before it
  // looks at the location.
  ASSERT_TRUE(test::runLoopUntil([&] {
    settle();
    return !onTable();
  }));
  EXPECT_EQ(router_->location(), "/items");
  EXPECT_EQ(updates_.size(), 1u);
}

TEST_F(LineItemTableLeaveTest, BackWhileASaveFailsStaysWithRetry) {
  failing_ = true;
  typeQuantity("6");
  back();
  EXPECT_TRUE(onTable());
  EXPECT_TRUE(shown("line_item_table_b_retry"));
  // The second attempt finds no open editor, just the patch that failed, and that alone is enough
  // to hold the page.
  back();
  EXPECT_TRUE(onTable()) << "a failed patch keeps the page";
}

TEST_F(LineItemTableLeaveTest, NothingOpenLeavesAtOnce) {
  // With no draft and no save pending there is nothing to wait for, so one settle is enough and
  // the completer stays untouched.
  back();
  EXPECT_EQ(router_->location(), "/items");
}

}  // namespace
}  // namespace tessarel::line_item_table_test
