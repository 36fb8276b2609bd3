// The mobile Items page of the workspace in a real window at 767 over the fake backend: the damage tags by group with
// their edit, the compact totals header and its heights, the embedded line-item list with its actions, the empty
// list, and the full-screen details dialog's titles.

#include <gtest/gtest.h>

#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "app/screens/assessments/mobile_items_tab.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "shared/src/widgets/tab_bar.h"
#include "tests/app/screens/assessments/damage_chip_finder.h"
#include "tests/app/screens/assessments/workspace_test_fixture.h"

namespace tessarel::mobile_items_tab_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runLoopUntil;

// Runs the Items page at a width of 767 against a fake backend whose images, damage items and
// line-item tree are JSON that the fixture fills before any window exists. A test may first amend
// that JSON, then opens the page, waits for its rows and drives it through widgets looked up by
// name. Row actions go through the row's own menu button, and saved edits come back as recorded
// request bodies. The checks cover what the page shows, which dialogs open, and how the totals
// header moves between its two slots while the list scrolls.
Json mobileItemsTabLeaf(const std::string& id, double cost) { return {{"id", id}, {"name", id}, {"cost", cost}}; }

// Keeps the default data, the wait for a ready page and the row-menu helpers in one place. The
// widget helpers search the window anew at each call, because the page may move or replace its
// widgets between two steps of a test.
class MobileItemsTabTest : public test::WorkspaceTest {
 protected:
  // Fills the data before anything is shown, so a test body can still change `tree` or `damage`
  // ahead of its first show.
  MobileItemsTabTest() {
    images = Json::array({test::imageJson("i1", "SUCCEEDED", "Kitchen"), test::imageJson("i2")});
    damage["i1"] = Json::array({{{"id", "dmg-1"}, {"name", "Water stain"}, {"assessmentImage", {{"id", "i1"}}}}});
    Json group = {{"id", "g"},
                  {"name", "Roof"},
                  {"lineItemType", "GROUP"},
                  {"childLineItems", Json::array({mobileItemsTabLeaf("c1", 100), mobileItemsTabLeaf("c2", 100),
                                                  mobileItemsTabLeaf("c3", 100)})}};
    // The dependency hangs below c1, and has to be added before the next line copies `group` into
    // the tree; added later it would not reach the page. The tree then holds g, c1, c2, c3 and d1.
    group["childLineItems"][0]["dependencyLineItems"] = Json::array({mobileItemsTabLeaf("d1", 50)});
    tree = {{"allItems", Json::array({group})}};
    // The batch edit gives back the items it changed.
    backend_.on("PUT", "/go-api/line-items/batch-edit", [this](const FakeRequest& request) {
      // The whole body is kept, while the reply repeats just its items. `tree` stays as it was, so
      // a new name seen after a save comes from the edit and not from the tree.
      edits.push_back(Json::parse(request.body));
      return FakeResponse{.body = Json{{"items", edits.back()["items"]}}.dump()};
    });
  }
  // Needs dmg-1 and the row g in the data, since the wait ends when both are there; a test with an
  // empty tree has to open the page itself. A failed ASSERT leaves this helper alone, not the
  // calling test, and skips the last paint.
  void showItems(bool snapshot = false) {
    show(767, snapshot);
    button("mobile_tab_items")->clicked();
    ASSERT_TRUE(waitWithTimePassing(
        [this] { return !test::damageChipName(*window_, "dmg-1").empty() && find("line_item_row_g"); }));
    painted();
  }
  // Null when there is no header, which is how the empty list is told from a filled one.
  LineItemTotalBar* header() { return test::findWidgetAs<LineItemTotalBar>(*window_, "mobile_items_total_header"); }
  std::string label(const std::string& name) {
    auto* found = test::findWidgetAs<Gtk::Label>(*window_, name);
    return found ? std::string(found->get_text()) : "<none>";
  }
  // The menu button of the row `id`, where the narrow rows keep their actions, or null.
  LineItemRowMenuButton* rowMenu(const std::string& id) {
    Gtk::Widget* row = find("line_item_row_" + id);
    return row ? findMenuButton(*row) : nullptr;
  }
  // Searches depth first and returns the first button whose own visible flag is set. The flag says
  // nothing of the parents, so a button shown inside a hidden box would still be found.
  static LineItemRowMenuButton* findMenuButton(Gtk::Widget& widget) {
    if (auto* button = dynamic_cast<LineItemRowMenuButton*>(&widget); button && button->get_visible()) return button;
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    if (!container) return nullptr;
    for (Gtk::Widget* child : container->get_children()) {
      if (LineItemRowMenuButton* found = findMenuButton(*child)) return found;
    }
    return nullptr;
  }
  // The actions the row `id`'s menu offers ("edit", "delete", ...).
  std::vector<std::string> rowActions(const std::string& id) {
    // Opens the menu with a click, reads its entries and closes it again so that it does not stay
    // over the page. A row without a menu gives "no menu", which then shows in the failed
    // comparison.
    LineItemRowMenuButton* button = rowMenu(id);
    if (!button) return {"no menu"};
    button->clicked();
    std::vector<std::string> actions;
    for (Gtk::Widget* entry : button->menu()->get_children()) {
      // Cuts the prefix off by its length, so "line_item_row_menu_edit" gives "edit". The prefix
      // itself is not compared: the entries must all be named this way.
      actions.push_back(std::string(entry->get_name()).substr(std::string("line_item_row_menu_").size()));
    }
    button->menu()->popdown();
    return actions;
  }
  // An action that the menu does not offer activates nothing and raises no failure here; the test
  // then fails at its next wait for a dialog.
  void chooseRowAction(const std::string& id, const std::string& action) {
    LineItemRowMenuButton* button = rowMenu(id);
    ASSERT_TRUE(button) << id;
    button->clicked();
    for (Gtk::Widget* entry : button->menu()->get_children()) {
      if (entry->get_name() == "line_item_row_menu_" + action) dynamic_cast<Gtk::MenuItem*>(entry)->activate();
    }
    button->menu()->popdown();
    settle();
  }

  // One entry for each batch edit received, in the order of arrival.
  std::vector<Json> edits;
};

TEST_F(MobileItemsTabTest, DamageTagsByGroupAndACompactHeaderCountingEveryItemOverTheList) {
  showItems();
  ASSERT_TRUE(header());
  EXPECT_EQ(header()->inputs().itemCount, 5) << "a group, three children and a dependency";
  EXPECT_EQ(header()->inputs().style, LineItemTotalBarStyle::compact);
  int width = 0;
  int height = 0;
  // This reads the height the header asks for, not the one it was given, so the result does not
  // depend on the layout around it.
  header()->get_size_request(width, height);
  EXPECT_EQ(height, 46) << "no before-margin figure";
  EXPECT_TRUE(shown("mobile_damage_group_0"));
  EXPECT_TRUE(shown(test::damageChipName(*window_, "dmg-1") + "_edit")) << "the row's edit";
  // Looks for absence, not for a hidden widget. It means something only because showItems() has
  // already waited for a chip name that is not empty.
  EXPECT_FALSE(find(test::damageChipName(*window_, "dmg-1") + "_delete")) << "and no delete";
  EXPECT_TRUE(shown("line_item_row_g")) << "the list's rows";
  // The comparison covers the order of the entries as well as their presence.
  EXPECT_EQ(rowActions("g"), (std::vector<std::string>{"copy_uid", "edit", "create_child", "details", "delete"}));
  (void)test::saveScreenshot(*window_, "items_767.png");
}

TEST_F(MobileItemsTabTest, ABeforeMarginFigureMakesTheHeader60High) {
  // Set before the page opens so that the first read carries it. The group alone has the figure,
  // hence a total of 200, and the header grows from 46 to 60 to hold it.
  tree["allItems"][0]["costBeforeMargin"] = 200;
  showItems();
  ASSERT_TRUE(header());
  int width = 0;
  int height = 0;
  header()->get_size_request(width, height);
  EXPECT_EQ(height, 60);
  EXPECT_EQ(header()->inputs().beforeMarginTotal, 200.0);
}

TEST_F(MobileItemsTabTest, TheDetailsDialogIsTitledByTheKindOfItem) {
  showItems();
  chooseRowAction("g", "details");
  ASSERT_TRUE(runLoopUntil([this] { return shown("item_details_dialog"); }));
  EXPECT_EQ(label("item_details_dialog_title"), "Line Item");
  EXPECT_EQ(screen_->selectionType(), SelectionType::lineItem);
  button("item_details_dialog_close")->clicked();
  // The first dialog must be gone before the tag is tapped. Both kinds of item use the same dialog
  // name, so the next wait could otherwise end on the old dialog with its old title.
  ASSERT_TRUE(runLoopUntil([this] { return !find("item_details_dialog"); }));
  painted();
  ASSERT_TRUE(test::tapDamageChip(*window_, "dmg-1"));
  ASSERT_TRUE(runLoopUntil([this] { return shown("item_details_dialog"); }));
  EXPECT_EQ(label("item_details_dialog_title"), "Damage Item");
  EXPECT_EQ(screen_->selectionType(), SelectionType::damageItem);
  EXPECT_TRUE(find("damage_item_details"));
  button("item_details_dialog_close")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !find("item_details_dialog"); }));
}

TEST_F(MobileItemsTabTest, ARowsEditSavesThroughTheWorkspaceAndItsEditTagOpensTheDamageItemsDialog) {
  showItems();
  chooseRowAction("g", "edit");
  ASSERT_TRUE(runLoopUntil([this] { return shown("edit_line_item_dialog"); }));
  test::findWidgetAs<Gtk::Entry>(*window_, "edit_line_item_name")->set_text("Roofing");
  button("edit_line_item_save")->clicked();
  // Waits for the request and for the dialog to go, since either alone could leave the save half
  // done when the next dialog is opened.
  ASSERT_TRUE(waitWithTimePassing([this] { return !edits.empty() && !find("edit_line_item_dialog"); }));
  // The edit names the item by "uid", while the tree served to the page names it by "id".
  EXPECT_EQ(edits.front()["items"][0]["uid"], "g");
  EXPECT_EQ(edits.front()["items"][0]["name"], "Roofing");

  chooseRowAction("g", "create_child");
  ASSERT_TRUE(runLoopUntil([this] { return shown("add_line_item_dialog"); }));
  // The tree still says "Roof", so "Roofing" shows that the list took over the saved item.
  EXPECT_EQ(label("add_line_item_parent_name"), "Roofing") << "the item as saved";
  button("add_line_item_cancel")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !find("add_line_item_dialog"); }));

  button(test::damageChipName(*window_, "dmg-1") + "_edit")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; })) << "the damage item's edit";
}

TEST_F(MobileItemsTabTest, ASnapshotListsTheItemsWithoutEditAddOrTheTagsEdit) {
  showItems(true);
  EXPECT_TRUE(shown("line_item_row_g"));
  // Copying the id and opening the details change nothing, and so remain on a snapshot.
  EXPECT_EQ(rowActions("g"), (std::vector<std::string>{"copy_uid", "details"})) << "no edit, add or delete";
  EXPECT_FALSE(find(test::damageChipName(*window_, "dmg-1") + "_edit"));
  EXPECT_TRUE(header()) << "a snapshot always lists cards under the header";
}

TEST_F(MobileItemsTabTest, AnEmptyTreeAndNoDamageItemsReadAsSuch) {
  tree = {{"allItems", Json::array()}};
  damage.clear();
  // Opens the page without showItems(), whose wait for dmg-1 and g could not end with this data.
  show(767);
  button("mobile_tab_items")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return shown("mobile_damage_items_empty"); }));
  painted();
  EXPECT_EQ(label("mobile_damage_items_empty"), "No damage items found");
  // The list's empty text has a wait of its own, because the damage section's text does not tell
  // that the line items have been read.
  ASSERT_TRUE(runLoopUntil([this] { return shown("line_items_empty_title"); }));
  EXPECT_EQ(label("line_items_empty_title"), "No line items yet");
  EXPECT_EQ(label("line_items_empty_subtitle"), "Use the chat to generate line items");
  EXPECT_FALSE(header());
}

TEST_F(MobileItemsTabTest, CrossingTheBreakpointReturnsEachLayoutToItsLastPage) {
  // The search starts at the workspace body so that a tab view elsewhere in the window is not
  // taken for it. An empty string stands for no view or no page.
  const auto shownPage = [this]() -> std::string {
    auto* pages = test::findWidgetAs<TabPageView>(*find("assessment_workspace_body"), "tab_page_view");
    return pages && pages->shownPage() ? std::string(pages->shownPage()->get_name()) : "";
  };
  show(1280);
  button("assessment_header_tab_reports")->clicked();
  painted();
  resize(767);
  button("mobile_tab_items")->clicked();
  painted();
  EXPECT_EQ(shownPage(), "mobile_items_tab");
  resize(1280);
  EXPECT_EQ(shownPage(), "reports_tab");
  // The second return to 767 is needed to show that the narrow layout remembers its page too; the
  // step before proves it for the wide one alone.
  resize(767);
  EXPECT_EQ(shownPage(), "mobile_items_tab");
}

TEST_F(MobileItemsTabTest, TheHeaderIsPinnedAtTheTopOnceItsPlaceScrolledAwayAndReturnsAfter) {
  // Forty more top-level rows make the list taller than the window. Without them there would be
  // nothing to scroll and the header would stay in its slot.
  for (int i = 0; i < 40; ++i) tree["allItems"].push_back(mobileItemsTabLeaf("x" + std::to_string(i), 10));
  showItems();
  // Relies on the scrolled window being the first child of the box that also holds the pinned
  // slot.
  auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(find("mobile_items_pinned_slot")->get_parent()->get_children()[0]);
  ASSERT_TRUE(scroll);
  const auto parentOfHeader = [this] { return std::string(header()->get_parent()->get_name()); };
  EXPECT_EQ(parentOfHeader(), "mobile_items_header_slot");
  // Taken before any scrolling, to be compared after the header has gone to the pinned slot and
  // back.
  const int builds = test::findWidgetAs<MobileItemsTab>(*window_, "mobile_items_tab")->headerBuilds();
  // The adjustment limits the value to its upper end less one page, so asking for the upper end
  // scrolls to the very bottom.
  scroll->get_vadjustment()->set_value(scroll->get_vadjustment()->get_upper());
  painted();
  EXPECT_EQ(parentOfHeader(), "mobile_items_pinned_slot")
      << "scrolled to " << scroll->get_vadjustment()->get_value() << " of " << scroll->get_vadjustment()->get_upper()
      << ", the header's place at " << find("mobile_items_header_slot")->get_allocation().get_y();
  int x = 0;
  // Starts at -1 so that a value never written could not pass for the expected 0.
  int y = -1;
  ASSERT_TRUE(header()->translate_coordinates(*scroll, 0, 0, x, y));
  EXPECT_EQ(y, 0) << "at the top of the scroll";
  EXPECT_EQ(header()->get_allocated_height(), 46);
  (void)test::saveScreenshot(*window_, "items_767_pinned.png");
  scroll->get_vadjustment()->set_value(0);
  painted();
  EXPECT_EQ(parentOfHeader(), "mobile_items_header_slot")
      << "scrolled to " << scroll->get_vadjustment()->get_value() << ", the header's place at "
      << find("mobile_items_header_slot")->get_allocation().get_y();
  EXPECT_EQ(test::findWidgetAs<MobileItemsTab>(*window_, "mobile_items_tab")->headerBuilds(), builds)
      << "the same header moves";
}

// Nothing turns the loop between the change of the preference and the check, so the rebuild is
// still waiting when the screen goes. A rebuild that ran after that would work on widgets no
// longer there.
TEST_F(MobileItemsTabTest, AScreenClosedWithARebuildOfTheItemsPendingBuildsNothingMore) {
  showItems();
  // The preference's change schedules a rebuild for the next turn; the window goes first.
  container_.notifier(lineItemShowPreMarginCostProvider).set(false);
  EXPECT_TRUE(quietAfterClose());
}

}  // namespace
}  // namespace tessarel::mobile_items_tab_test
