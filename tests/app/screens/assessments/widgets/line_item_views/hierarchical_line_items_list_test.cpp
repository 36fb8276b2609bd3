/*
 * Drives a HierarchicalLineItemsList in a test window and checks what it shows at several widths,
 * how it keeps in step with shared providers, and how few rows it binds. Tests build a list from
 * JSON, change it through state() or by clicking widgets found by name, and let the window settle
 * before reading widgets. rows() describes the visible rows of the tree, while rowList() tells
 * which of them are bound at the moment. Selection is shared with the chat panel and the outline
 * setting with other lists, both through container_, so the tests read those providers too.
 */
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"

#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/services/providers/line_item_display_preferences.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::hierarchical_line_items_list_test {
namespace {

using test::itemsFrom;
using Texts = std::vector<std::string>;

// Groups three deep with a dependency item, a warning and tags.
constexpr const char* kTree = R"([
  {"id": "roof", "lineItemType": "GROUP", "name": "Roof", "cost": 1250, "orderKey": 1, "tags": "roofing", "childLineItems": [
    {"id": "r1", "name": "Sheets", "orderKey": 1, "cost": 1000, "warningMessage": "Check the pitch", "tags": "roofing soq"},
    {"id": "gutters", "lineItemType": "GROUP", "name": "Gutters", "cost": 250, "orderKey": 2, "childLineItems": [
      {"id": "fix", "lineItemType": "GROUP", "name": "Fixings", "cost": 50, "orderKey": 1, "childLineItems": [
        {"id": "f1", "name": "Brackets", "cost": 50, "orderKey": 1, "tags": "plumbing"}]},
      {"id": "g1", "name": "Downpipe", "cost": 200, "orderKey": 2,
       "dependencyLineItems": [{"id": "d1", "name": "Sealant", "cost": 5}]}]}]},
  {"id": "walls", "lineItemType": "GROUP", "name": "Walls", "cost": 10, "orderKey": 2, "childLineItems": [
    {"id": "w1", "name": "Paint", "cost": 10, "orderKey": 1}]}])";

// The fixture keeps one list at a time. Tests that need options or a page of their own call make()
// and show the result themselves; the others use showAt().
class HierarchicalLineItemsListTest : public test::LineItemViewWindowTest {
 protected:
  HierarchicalLineItemsList& make(const char* json = kTree, HierarchicalLineItemsListOptions options = {}) {
    // The new list is built before the assignment destroys the old one, so a reference from an
    // earlier make() or showAt() dangles from here on.
    list_ = std::make_unique<HierarchicalLineItemsList>(container_, "asm-1", std::move(options));
    list_->set_size_request(-1, 560);
    list_->setLineItems(itemsFrom(json));
    return *list_;
  }
  HierarchicalLineItemsList& showAt(int width, const char* json = kTree) {
    HierarchicalLineItemsList& list = make(json);
    show(list, width, 620);
    settle();
    return list;
  }
  Texts chatSelection() {
    return container_.read(floatingChatPanelControllerProvider).selectedLineItemUidsFor("asm-1");
  }
  std::string labelOf(const std::string& key) {
    auto* button = findAs<Gtk::Button>(key);
    return button ? std::string(button->get_label()) : std::string("<none>");
  }
  std::vector<std::string> shownRowIds(HierarchicalLineItemsList& list) {
    std::vector<std::string> ids;
    // Ids come from the row model and not from widgets, so rows scrolled out of view are included.
    // A dependency banner carries the item it belongs to, so g1 can appear twice: as g1 and as
    // deps:g1.
    for (const LineItemVisibleRow& row : list.rows()) {
      ids.push_back((row.isDependencyBanner ? "deps:" : "") + row.lineItem->id.value_or(""));
    }
    return ids;
  }

  // Declared before list_, so it is destroyed after the list that uses it.
  platform::ProviderContainer container_;
  std::unique_ptr<HierarchicalLineItemsList> list_;
};

TEST_F(HierarchicalLineItemsListTest, AWideListShowsItsRowsControlsAndTheOutlineRail) {
  HierarchicalLineItemsList& list = showAt(1280);
  EXPECT_EQ(shownRowIds(list), (Texts{"roof", "r1", "gutters", "fix", "g1", "walls"}))
      << "group layers open, the innermost parents (fix, walls) shut";
  for (const char* key : {"line_item_row_roof", "line_item_row_r1", "line_item_row_walls", "line_item_tag_filter",
                          "line_item_warnings_filter", "line_item_outline_toggle", "line_item_display_mode",
                          "margin_markup_toggle", "cost_before_margin_toggle", "line_item_outline_node_roof",
                          "line_item_outline_node_close", "line_item_expand_level"}) {
    EXPECT_TRUE(shown(key)) << key;
  }
  EXPECT_TRUE(list.outlineRailShown());
  EXPECT_FALSE(shown("line_item_outline_node_sheet_button"));
  EXPECT_EQ(labelOf("line_item_tag_filter"), "Tags");
  EXPECT_EQ(labelOf("margin_markup_toggle"), "Margin");
  // The tree's groups go three deep: roof, gutters, fix. The 0 does not mean that all is shut, for
  // the same text is read here with two layers open and after collapseAll().
  EXPECT_EQ(list.levelControls().levelText(), "0/3");
  EXPECT_EQ(list.rowContexts().size(), list.rowList().boundCount()) << "every bound row is registered";
  (void)test::saveScreenshot(list, "hierarchical_line_items_list_1280");
  // 1280 - 260 - 24 = 996 px, with 260 px for the rail. A change to either width breaks this
  // check.
  EXPECT_EQ(find("line_item_row_roof")->get_allocated_width(), 1280 - 260 - 24)
      << "the rows take what the rail leaves, after their 24 px drag handle lane";

  findAs<Gtk::Button>("line_item_outline_node_close")->clicked();
  settle();
  EXPECT_FALSE(list.outlineRailShown());
  EXPECT_FALSE(container_.read(lineItemShowOutlineProvider)) << "hidden for every list";
  findAs<Gtk::Button>("line_item_outline_toggle")->clicked();
  settle();
  EXPECT_TRUE(list.outlineRailShown());
}

// The store edits its items in place and publishes the same list; a reload brings new items with the same ids.
TEST_F(HierarchicalLineItemsListTest, AnItemChangedInPlaceOrReloadedIsShownAgainAndTheOthersKeepTheirRows) {
  HierarchicalLineItemsList& list = showAt(1280);
  const auto rowTexts = [&](const char* key) {
    Gtk::Widget* row = find(key);
    return row ? textsIn(*row) : Texts{};
  };
  const auto hasText = [](const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  ASSERT_TRUE(hasText(rowTexts("line_item_row_r1"), "Sheets"));
  // Only the address is compared later; the pointer is not followed, since the widget could be
  // gone by then.
  Gtk::Widget* walls = find("line_item_row_walls");
  // r1 is edited through the list's own pointers and the same items are handed back. Comparing
  // pointers would find nothing changed, so the list has to notice the new name some other way.
  list.state().lineItems()[0]->childLineItems[0]->name = "Roof sheets";
  list.setLineItems(list.state().lineItems());
  settle();
  EXPECT_TRUE(hasText(rowTexts("line_item_row_r1"), "Roof sheets"));
  EXPECT_EQ(find("line_item_row_walls"), walls) << "an unchanged row keeps its widget";

  // Here the reverse holds: each item is a new object, yet only r1 differs in content. Walls has
  // to be recognised as unchanged all the same, or its widget would be replaced.
  HierarchicalLineItemsListState::Items reloaded = itemsFrom(kTree);
  reloaded[0]->childLineItems[0]->name = "Steel sheets";
  list.setLineItems(reloaded);
  settle();
  EXPECT_TRUE(hasText(rowTexts("line_item_row_r1"), "Steel sheets"));
  EXPECT_EQ(find("line_item_row_walls"), walls);
}

TEST_F(HierarchicalLineItemsListTest, TheRowsOpenShutAndShowDependenciesAfterTheChildren) {
  HierarchicalLineItemsList& list = showAt(1280);
  list.state().toggleParentExpansion("g1");
  // rows() is read without settle(): the row model follows the state at once. The banner at index
  // 5 separates g1 at 4 from its dependency d1 at 6.
  EXPECT_EQ(shownRowIds(list), (Texts{"roof", "r1", "gutters", "fix", "g1", "deps:g1", "d1", "walls"}));
  EXPECT_EQ(list.rows()[6].level, list.rows()[4].level + 1) << "dependency rows sit one level deeper";
  findAs<Gtk::Button>("line_item_expand_level")->clicked();
  settle();
  EXPECT_NE(list.levelControls().levelText(), "0/3");
  EXPECT_EQ(shownRowIds(list).back(), "w1") << "one level opens the roots left shut";
  list.state().collapseAll();
  EXPECT_EQ(shownRowIds(list), (Texts{"roof", "walls"}));
  EXPECT_EQ(list.levelControls().levelText(), "0/3");
}

TEST_F(HierarchicalLineItemsListTest, TicksReachTheChatAndAnIdTheChatDropsIsUnticked) {
  HierarchicalLineItemsList& list = showAt(1280);
  // fix is shut, so f1 has no row, yet it gets ticked: the selection follows the tree and not what
  // is visible.
  list.state().onCheckboxChanged("gutters", true);
  settle();
  EXPECT_EQ(chatSelection(), (Texts{"gutters", "fix", "f1", "g1"})) << "descendants, not dependency items";
  // The first row is roof, which has some but not all of its descendants ticked; an empty optional
  // is the mixed state.
  EXPECT_EQ(list.state().selectionStateFor(*list.rows().front().lineItem), LineItemCheckState(std::nullopt));
  // The chat can take ticks away but not add them. Of gutters and w1, the list keeps gutters,
  // which it had, drops fix, f1 and g1, and ignores w1.
  container_.notifier(floatingChatPanelControllerProvider).setSelectedLineItemUidsForChat("asm-1", {"gutters", "w1"});
  EXPECT_EQ(list.state().selectedIds(), (Texts{"gutters"})) << "removed ids untick, added ones tick nothing";
  list.state().replaceSelectionWith("w1");
  EXPECT_EQ(chatSelection(), (Texts{"w1"}));
}

TEST_F(HierarchicalLineItemsListTest, BelowNineHundredPixelsTheSheetButtonStandsInForTheRail) {
  // One pixel below the limit. The toggle goes together with the rail, and the sheet button
  // becomes the way to the outline.
  HierarchicalLineItemsList& list = showAt(899);
  EXPECT_FALSE(list.outlineRailShown());
  EXPECT_TRUE(shown("line_item_outline_node_sheet_button"));
  EXPECT_FALSE(shown("line_item_outline_toggle"));
  (void)test::saveScreenshot(list, "hierarchical_line_items_list_899");
}

TEST_F(HierarchicalLineItemsListTest, TheControlsWrapBelowSixHundredPixels) {
  // Both sides of the limit: 600 px still counts as wide, 599 does not. Each pass builds a new
  // list.
  for (const auto& [width, wide] : {std::pair{600, true}, std::pair{599, false}}) {
    HierarchicalLineItemsList& list = showAt(width);
    EXPECT_EQ(list.controlsWide(), wide) << width;
    EXPECT_TRUE(shown("line_item_warnings_filter")) << width;
    (void)test::saveScreenshot(list, "hierarchical_line_items_list_controls_" + std::to_string(width));
  }
}

TEST_F(HierarchicalLineItemsListTest, BothEmptyStatesSayWhyNothingShows) {
  HierarchicalLineItemsList& list = showAt(1280, "[]");
  EXPECT_TRUE(shown("line_items_empty_state"));
  EXPECT_EQ(textsIn(*find("line_items_empty_state")),
            (Texts{"No line items yet",
                   "Line items will appear here after you complete\nmeasurements in the Estimation tab"}));
  EXPECT_FALSE(shown("line_item_warnings_filter")) << "no item warns";
  (void)test::saveScreenshot(list, "hierarchical_line_items_list_empty");

  HierarchicalLineItemsList& filtered = showAt(1280);
  filtered.state().setSelectedTagKeys({"nothing-has-this"});
  settle();
  EXPECT_EQ(textsIn(*find("line_items_empty_state")), (Texts{"No items with warnings"}));
  // The number counts chosen tag keys, not matching items, so it is 1 although nothing matches.
  EXPECT_EQ(labelOf("line_item_tag_filter"), "Tags (1)");
  (void)test::saveScreenshot(filtered, "hierarchical_line_items_list_filtered_empty");
}

TEST_F(HierarchicalLineItemsListTest, TheTagPickerAppliesOrKeepsTheSet) {
  for (int width : {500, 1200}) {
    HierarchicalLineItemsList& list = showAt(width);
    findAs<Gtk::Button>("line_item_tag_filter")->clicked();
    settle();
    ASSERT_TRUE(shown("line_item_tag_picker")) << width;
    const Texts texts = textsIn(*find("line_item_tag_picker"));
    for (const char* text : {"Filter by tags", "Work categories", "Other tags"}) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
    auto* chip = findAs<Gtk::ToggleButton>("line_item_tag_filter_roofing");
    ASSERT_TRUE(chip);
    // The picker's own button counts the pending choice at once, while the list keeps its old set
    // until Apply is clicked.
    chip->set_active(true);
    EXPECT_EQ(labelOf("line_item_tag_picker_apply"), "Apply (1)");
    (void)test::saveScreenshot(window_, "line_item_tag_picker_" + std::to_string(width));
    if (width == 500) {
      findAs<Gtk::Button>("line_item_tag_picker_cancel")->clicked();
      settle();
      EXPECT_TRUE(list.state().selectedTagKeys().empty()) << "Cancel keeps the old set";
    } else {
      findAs<Gtk::Button>("line_item_tag_picker_apply")->clicked();
      settle();
      EXPECT_EQ(list.state().selectedTagKeys(), (Texts{"roofing"}));
      EXPECT_EQ(labelOf("line_item_tag_filter"), "Tags (1)");
    }
    EXPECT_FALSE(shown("line_item_tag_picker"));
  }
}

TEST_F(HierarchicalLineItemsListTest, AJumpOpensTheAncestorsAndKeepsTheNodeActive) {
  HierarchicalLineItemsList& list = showAt(1280);
  ASSERT_TRUE(find("line_item_outline_node_walls"));
  test::clickAt(*find("line_item_outline_node_walls"));
  // 600 ms pass in steps of 100, after which the jump must be over and must not have handed the
  // active place to another node.
  for (int i = 0; i < 6; ++i) advance(std::chrono::milliseconds(100));
  EXPECT_EQ(list.state().activeOutlineId(), std::optional<std::string>("walls"));
  EXPECT_FALSE(list.state().outlineJumpInProgress());
}

TEST_F(HierarchicalLineItemsListTest, ANewScrollTokenWithHighlightsOpensTheFirstIdsAncestorsOnce) {
  HierarchicalLineItemsList& list = showAt(1280);
  ASSERT_FALSE(list.rowIndexOf("f1"));
  // A token is spent when it comes with ids. The empty call with token 1 leaves it usable, the
  // next one with f1 spends it, and after collapseAll() the third finds it spent, so groups shut
  // since then stay shut.
  list.setHighlights({}, 1);
  EXPECT_FALSE(list.rowIndexOf("f1")) << "a token without highlights is not used up";
  list.setHighlights({"f1"}, 1);
  EXPECT_TRUE(list.rowIndexOf("f1")) << "its ancestors opened";
  advance(std::chrono::milliseconds(500));
  list.state().collapseAll();
  list.setHighlights({"f1"}, 1);
  EXPECT_FALSE(list.rowIndexOf("f1")) << "the same token once only";
}

TEST_F(HierarchicalLineItemsListTest, ARowLinkedToMeasurementsHasARulerThatOpensItsLinks) {
  constexpr const char* kMeasured = R"([
    {"id": "m", "name": "Skirting", "cost": 10, "orderKey": 1,
     "measurementRefs": [{"annotationId": "a1", "label": "Hall", "value": 12.5, "unit": "m"}, {"annotationId": "a2"}]},
    {"id": "plain", "name": "Paint", "cost": 10, "orderKey": 2}])";
  // The list is a fixture member and outlives this local, which its callback holds by reference.
  // The second make() below replaces that list before the body ends.
  std::vector<std::string> opened;
  HierarchicalLineItemsListOptions options;
  options.onShowMeasurementLinks = [&opened](Gtk::Widget&, const std::shared_ptr<LineItem>& item) {
    opened.push_back(item->id.value_or(""));
    return platform::Future<void>::ready();
  };
  show(make(kMeasured, std::move(options)), 1280, 620);
  settle();
  ASSERT_TRUE(shown("line_item_ruler_m"));
  // One line for each measurement: label, value and unit where they are given, and the annotation
  // id a2 where they are not.
  EXPECT_EQ(std::string(find("line_item_ruler_m")->get_tooltip_text()), "Hall - 12.5 m\na2");
  EXPECT_FALSE(find("line_item_ruler_plain")) << "an item without measurements has none";
  findAs<Gtk::Button>("line_item_ruler_m")->clicked();
  settle();
  EXPECT_EQ(opened, (Texts{"m"}));

  show(make(kMeasured), 1280, 620);
  settle();
  EXPECT_FALSE(shown("line_item_ruler_m")) << "without a way to open the links, no ruler";
}

// 50 groups of 99 items, 5,000 rows with every group open.
std::string fiveThousandItems() {
  // Each group is a row itself, so 50 × (1 + 99) = 5,000. Item ids join both counters, as in i3_7,
  // and are therefore unique across groups.
  Json groups = Json::array();
  for (int g = 0; g < 50; ++g) {
    Json children = Json::array();
    for (int i = 0; i < 99; ++i) {
      children.push_back(
          {{"id", "i" + std::to_string(g) + "_" + std::to_string(i)}, {"name", "Item"}, {"cost", 1}, {"orderKey", i}});
    }
    groups.push_back({{"id", "g" + std::to_string(g)},
                      {"lineItemType", "GROUP"},
                      {"name", "Group"},
                      {"orderKey", g},
                      {"childLineItems", children}});
  }
  return groups.dump();
}

// The bound rows' height, which stays within the viewport and one more screen.
std::int64_t boundHeight(HierarchicalLineItemsList& list) {
  std::int64_t height = 0;
  for (std::size_t i = 0; i < list.rows().size(); ++i) {
    // A row's height is the distance to the next row's top. For the last row this asks for
    // rowTop(rows().size()), so that index has to give the end of the content.
    if (list.rowList().isBound(i)) height += *list.rowList().rowTop(i + 1) - *list.rowList().rowTop(i);
  }
  return height;
}

// With every one of 5,000 items open, only the rows in view and one more screen are bound.
TEST_F(HierarchicalLineItemsListTest, FiveThousandOpenItemsBindNoMoreThanTwoScreens) {
  const std::string json = fiveThousandItems();
  HierarchicalLineItemsList& list = showAt(1280, json.c_str());
  list.state().expandAll();
  settle();
  ASSERT_EQ(list.rows().size(), 5000u);
  const double page = list.rowList().scrollAdjustment()->get_page_size();
  // Two pages are the viewport and one more screen; the 200 px leave room for rows cut by an edge.
  // With a 500 px page the limit is 1,200 px.
  EXPECT_LE(boundHeight(list), 2 * page + 200);
  // Jumping to the middle checks that rows left behind are let go, since keeping them would add to
  // the bound height.
  list.rowList().scrollAdjustment()->set_value(list.rowList().totalHeight() / 2);
  settle();
  EXPECT_LE(boundHeight(list), 2 * page + 200);
  // Binding nothing would also meet the limits, so at least one row has to be bound.
  EXPECT_GT(list.rowList().boundCount(), 0u);
}

// Embedded below a header in the owner's scrolled page, the list scrolls with the page and binds what it shows.
TEST_F(HierarchicalLineItemsListTest, EmbeddedTheListScrollsWithItsOwnerAndBindsWhatTheOwnerShows) {
  const std::string json = fiveThousandItems();
  HierarchicalLineItemsList& list = make(json.c_str(), {.embedded = true});
  Gtk::ScrolledWindow page;
  page.set_size_request(-1, 620);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label header("Above the list");
  // 300 px above the list keep its offset in the page from being zero, so mixing up page and list
  // coordinates would show.
  header.set_size_request(-1, 300);
  column.pack_start(header, Gtk::PACK_SHRINK);
  column.pack_start(list, Gtk::PACK_SHRINK);
  page.add(column);
  show(page, 1280, 620);
  list.state().expandAll();
  settle();
  ASSERT_EQ(list.rows().size(), 5000u);
  const Glib::RefPtr<Gtk::Adjustment> owner = page.get_vadjustment();
  EXPECT_EQ(list.rowList().scrollAdjustment(), owner);
  EXPECT_FALSE(list.outlineRailShown()) << "no rail inside a page";
  EXPECT_FALSE(shown("line_items_scroller"));
  // The page has to be as tall as the header and all 5,000 rows, bound or not; otherwise the last
  // rows could not be reached.
  EXPECT_GE(owner->get_upper(), 300 + static_cast<double>(list.rowList().totalHeight()));
  EXPECT_LE(boundHeight(list), 2 * owner->get_page_size() + 200);
  (void)test::saveScreenshot(page, "hierarchical_line_items_list_embedded");
  owner->set_value(owner->get_upper() / 2);
  settle();
  EXPECT_LE(boundHeight(list), 2 * owner->get_page_size() + 200);
  // Turns the page's scroll position into list coordinates. With an offset of 400 and a position
  // of 5,000, row tops are compared with 4,600.
  const double top = owner->get_value() - list.rowList().offsetInScrolledContent();
  bool inView = false;
  for (std::size_t i = 0; i < list.rows().size(); ++i) {
    // The range includes a row's top and excludes the next one's, so a position on a border
    // belongs to the lower row alone.
    if (list.rowList().isBound(i) && *list.rowList().rowTop(i) <= top && *list.rowList().rowTop(i + 1) > top) {
      inView = true;
    }
  }
  EXPECT_TRUE(inView) << "the row at the owner's top is bound";
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_test
