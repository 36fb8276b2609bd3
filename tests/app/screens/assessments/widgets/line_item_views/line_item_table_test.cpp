#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"

#include <gtest/gtest.h>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "platform/state/provider_container.h"

#include "app/screens/assessments/widgets/line_items/line_items_components.h"
#include "platform/prefs/preferences.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel {
namespace {

using Field = LineItemTableField;
using Items = std::vector<std::shared_ptr<LineItem>>;

// An unnamed leaf with a margin, a priced group without a unit, and a leaf with a dependency under its banner.
constexpr const char* kTree = R"([
  {"id":"a","quantity":2,"unit":"m2","unitPrice":40,"margin":0.2,
   "citations":[{"type":"web_url","label":"Supplier","sourceUrl":"https://example.com"}]},
  {"id":"g","name":"Bathroom","lineItemType":"GROUP","quantity":1,"childLineItems":[
    {"id":"c1","name":"Tiles","quantity":10,"unit":"m2","unitPrice":30,"costBeforeMargin":300,"cost":300}]},
  {"id":"b","name":"Paint","quantity":3,"unit":"l","unitPrice":12.5,"warningMessage":"Check the coverage",
   "dependencyLineItems":[
    {"id":"d","name":"Primer","quantity":1,"unit":"l","unitPrice":8}]}])";

class LineItemTableTest : public test::LineItemViewWindowTest {
 protected:
  std::unique_ptr<LineItemTable> makeTable(LineItemTableOptions options) {
    auto table = std::make_unique<LineItemTable>(std::move(options));
    table->set_size_request(-1, 420);
    table->setRows(items_, rowsOf(items_));
    return table;
  }

  // Every item open, its dependencies under a banner.
  static std::vector<LineItemTableRowData> rowsOf(const Items& roots) {
    std::vector<LineItemTableRowData> rows;
    for (const auto& item : roots) {
      rows.push_back({.row = {.lineItem = item}, .isExpanded = true, .hasChildren = !item->childLineItems.empty()});
      for (const auto& child : item->childLineItems) rows.push_back({.row = {.lineItem = child, .level = 1}});
      if (!item->dependencyLineItems.empty()) {
        rows.push_back({.row = {.lineItem = item, .level = 1, .isDependencyBanner = true}});
        for (const auto& dependency : item->dependencyLineItems)
          rows.push_back({.row = {.lineItem = dependency, .level = 1, .isDependency = true}});
      }
    }
    return rows;
  }

  LineItemTableOptions editable() {
    LineItemTableOptions options;
    options.onUpdate = [this](std::shared_ptr<LineItem> item, Json patch) {
      updates_.push_back(item->id.value_or("") + " " + patch.dump());
      if (failing_) return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("offline")));
      return held_.future();
    };
    options.showTotals = true;
    options.onItemTap = [this](const std::shared_ptr<LineItem>& item) { taps_.push_back(item->id.value_or("")); };
    options.onOpenDetails = [](const std::shared_ptr<LineItem>&) {};
    options.onDelete = [](const std::shared_ptr<LineItem>&) {};
    return options;
  }

  std::shared_ptr<LineItem> item(const std::string& id) { return LineItemsComponents::findLineItemByUid(items_, id); }

  // A key as GTK delivers it to the window, which hands it to the focused widget first.
  void key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->key.window = GDK_WINDOW(g_object_ref(window_.get_window()->gobj()));
      event->key.keyval = keyval;
      event->key.state = modifiers;
      event->key.time = GDK_CURRENT_TIME;
      gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(GTK_WIDGET(window_.gobj()), event);
      gdk_event_free(event);
    }
    settle();
  }

  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "<none>";
  }

  Gtk::Entry* editor(const std::string& id, const std::string& field) {
    return findAs<Gtk::Entry>("line_item_table_editor_" + id + "_" + field);
  }

  void select(LineItemTable& table, const std::string& id, Field field) {
    table.state().selectCell({id, field});
    table.grid().grab_focus();
    settle();
  }

  Items items_ = test::itemsFrom(kTree);
  std::vector<std::string> updates_;
  std::vector<std::string> taps_;
  bool failing_ = false;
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
  EXPECT_EQ(text("line_item_table_a_margin"), "25.0%");
  EXPECT_EQ(text("line_item_table_a_quantity"), "2");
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
  EXPECT_EQ(sideways->get_upper(), 1216);
  EXPECT_LT(sideways->get_page_size(), sideways->get_upper());
  select(*table, "a", Field::cost);
  settle();
  EXPECT_GT(sideways->get_value(), 0) << "the selected total scrolled into view";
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
  EXPECT_EQ(updates_, (std::vector<std::string>{R"(b {"quantity":4.0})"}));
  key(GDK_KEY_Escape);
  EXPECT_FALSE(table->state().editor());
  key(GDK_KEY_Down);
  EXPECT_EQ(table->state().selectedCell(), (LineItemTableCellAddress{"d", Field::unit})) << "the banner is skipped";
  key(GDK_KEY_7);
  entry = editor("d", "unit");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(entry->get_text()), "7") << "a character opens the editor with it";
  key(GDK_KEY_Escape);
  EXPECT_EQ(text("line_item_table_d_unit"), "l");
  select(*table, "a", Field::cost);
  key(GDK_KEY_Right);
  EXPECT_EQ(table->state().selectedCell(), (LineItemTableCellAddress{"g", Field::name}));
}

TEST_F(LineItemTableTest, ShowsAnEditorsErrorASavingRowAndARetryRow) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  select(*table, "b", Field::unitPrice);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("b", "unitPrice"), nullptr);
  editor("b", "unitPrice")->set_text("12,5");
  settle();
  EXPECT_EQ(table->state().draftOf(*item("b")).unitPrice, 125);
  editor("b", "unitPrice")->set_text("lots");
  settle();
  EXPECT_EQ(std::string(editor("b", "unitPrice")->get_tooltip_text()), "Enter a valid number");
  key(GDK_KEY_Tab);
  EXPECT_NE(editor("b", "unitPrice"), nullptr) << "a refused commit keeps the editor";
  (void)test::saveScreenshot(*table, "line_item_table_editor_error");
  editor("b", "unitPrice")->set_text("14");
  settle();
  key(GDK_KEY_Return);
  EXPECT_NE(editor("d", "unitPrice"), nullptr) << "Enter moved down past the banner";
  key(GDK_KEY_Escape);
  EXPECT_TRUE(table->state().isSaving("b"));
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
  table->resizeColumn(LineItemTableColumn::unitPrice, -500);
  settle();
  EXPECT_EQ(table->columnWidths()[3], 96);
  EXPECT_EQ(find("line_item_table_header_unitPrice")->get_allocated_width(), 96);
  table->resetColumnWidth(LineItemTableColumn::unitPrice);
  ASSERT_TRUE(test::runLoopUntil([] {
    auto opening = platform::Preferences::open();
    return opening.isReady() && opening.get().containsKey("line_item_table_column_widths_v1");
  }));
  EXPECT_EQ(table->columnWidths()[3], 128);
  const std::string stored =
      test::runUntilComplete(platform::Preferences::open()).getString("line_item_table_column_widths_v1").value();
  EXPECT_NE(stored.find(R"("unitPrice":128.0)"), std::string::npos) << stored;
  EXPECT_NE(stored.find(R"("actions":164.0)"), std::string::npos) << stored;
}

TEST_F(LineItemTableTest, ACellPressIsNoRowTapAndAReadOnlyGridOpensNothing) {
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  table->state().beginCellPointer(item("b"), Field::name);
  EXPECT_NE(editor("b", "name"), nullptr);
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
  items_ = many;
  auto table = makeTable(editable());
  show(*table, 1280, 600);
  EXPECT_EQ(table->rowList().rowCount(), 5000u);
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
  key(GDK_KEY_Escape);
  select(*table, "b", Field::unit);
  key(GDK_KEY_Return);
  ASSERT_NE(editor("b", "unit"), nullptr);
  editor("b", "unit")->set_text("kg");
  settle();
  table.reset();
  held_.complete();
  settle();
  EXPECT_EQ(updates_, (std::vector<std::string>{R"(b {"quantity":6.0})", R"(b {"unit":"kg"})"}));
}

TEST_F(LineItemTableTest, TheListsTableModeShowsTheGridOnlyWithAnUpdate) {
  platform::ProviderContainer container;
  container.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  for (const bool withUpdate : {true, false}) {
    SCOPED_TRACE(withUpdate);
    HierarchicalLineItemsListOptions options;
    if (withUpdate) options.onUpdate = editable().onUpdate;
    HierarchicalLineItemsList list(container, "asm-1", options);
    list.set_size_request(-1, 500);
    list.setLineItems(items_);
    show(list, 1280, 600);
    EXPECT_EQ(shown("line_item_table"), withUpdate);
    EXPECT_EQ(shown("line_item_table_b_quantity"), withUpdate);
    if (withUpdate) (void)test::saveScreenshot(list, "line_item_table_in_list");
  }
}

}  // namespace
}  // namespace tessarel
