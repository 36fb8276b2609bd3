// The Details page's main column in a real window over the fake backend's line-item tree: what it lists and counts,
// its header, the totals bar's rules, the list kept across builds, the deferred line-item selection, the damage chips
// and their taps across images, the selected damage item's line items edged in its colour, and the exit-box-mode
// operation that outlives the view.

#include "app/screens/assessments/main_content.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "tests/app/screens/assessments/damage_chip_finder.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::main_content_test {
namespace {

// The id doubles as the name, which keeps the items easy to tell apart in a failure message.
Json leaf(const std::string& id, double cost) { return {{"id", id}, {"name", id}, {"cost", cost}}; }

// Opens the main column in a window with a fixed tree and two images, and records in `calls` what
// the view reports to its owner. Tests adjust inputs() before open(), or bind new inputs to the
// open view to stand for a rebuild by the owner.
class MainContentTest : public test::AssessmentBackendTest {
 protected:
  MainContentTest() {
    // A group on the first image with three children, one of which has a dependency; an item on a file; an item on
    // the second image.
    Json group = {{"id", "g"},
                  {"name", "Roof"},
                  {"lineItemType", "GROUP"},
                  {"assessmentImage", {{"id", "i1"}}},
                  {"measurementRefs", Json::array({{{"annotationId", "a9"}, {"label", "Roof plane"}}})},
                  {"childLineItems", Json::array({leaf("c1", 100), leaf("c2", 100), leaf("c3", 100)})}};
    // Hangs d1 under c1 as a dependency, not as a child, so tests can tell whether an item is
    // counted and whether its cost is added.
    group["childLineItems"][0]["dependencyLineItems"] = Json::array({leaf("d1", 50)});
    Json onFile = leaf("f", 70);
    onFile["assessmentFile"] = {{"id", "file-1"}};
    Json onOther = leaf("o", 30);
    onOther["assessmentImage"] = {{"id", "i2"}};
    // What the fake backend serves. A test that needs other figures changes it before open(),
    // which is when the view asks for the tree.
    tree = {{"allItems", Json::array({group, onFile, onOther})}};
    for (const char* id : {"i1", "i2"}) {
      auto image = std::make_shared<AssessmentImage>();
      image->id = id;
      shownImages.push_back(image);
    }
    boxOnI2 = std::make_shared<DamageItem>("dmg-2");
    boxOnI2->assessmentImage = shownImages[1];
    boxOnI1 = std::make_shared<DamageItem>("dmg-1");
    boxOnI1->assessmentImage = shownImages[0];
  }
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The inputs shared by the tests: i1 selected, one damage item on each image, no damage item
  // selected. No update, add or delete action is given, so the list is read-only until a test adds
  // one. Each call makes a fresh set over the same images and damage items, so binding it again
  // undoes whatever a test had changed in the inputs.
  MainContentInputs inputs() {
    MainContentInputs given;
    given.assessmentId = "a1";
    given.images = shownImages;
    given.selectedImage = shownImages[0];
    given.damageItems = {boxOnI1, boxOnI2};
    given.onDamageTagSelected = [this](const std::shared_ptr<DamageItem>& tag) { calls.push_back("tag " + *tag->id); };
    // Only records the request. The selected image in the inputs does not follow, so i1 stays
    // selected until a test binds something else.
    given.onImageSelected = [this](const std::shared_ptr<AssessmentImage>& image) {
      calls.push_back("image " + *image->id);
    };
    given.onLineItemSelected = [this](const std::shared_ptr<LineItem>& item) { calls.push_back("item " + *item->id); };
    given.onSelectionTypeChanged = [this](SelectionType type) { calls.push_back(toString(type)); };
    // Keeps the operation beyond the life of the view, as an owner might, so a test can call it
    // after the window has gone.
    given.onRegisterExitBoxMode = [this](std::function<void()> exit) { exitBoxMode = std::move(exit); };
    return given;
  }
  // Shows the view and returns once it can be used: the first frame is painted, the tree has
  // arrived and the first item has a row. Without these waits a test could look for buttons of
  // rows that are not bound yet.
  MainContent& open(MainContentInputs given) {
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1280, 900);
    // A managed widget belongs to its container, so destroying the window destroys the view as
    // well.
    view = Gtk::make_managed<MainContent>(container_, std::move(given));
    // Dialogs show over the window's overlay, as under the application's root.
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*view);
    window->add(*overlay);
    window->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*window));
    EXPECT_TRUE(test::runLoopUntil([this] { return !view->visibleItems().empty(); })) << "the tree did not arrive";
    // The list binds its rows (cards, or the grid's in table mode) once it has been laid out with the items.
    const std::string first = view->visibleItems().front()->id.value_or("");
    EXPECT_TRUE(test::runLoopUntil([this, &first] {
      // GTK reports a height of 1 for a widget that has not been laid out yet, so anything above
      // that means the list has its place.
      return view->lineItemsList().get_allocated_height() > 1 &&
             (test::findWidgetByName(*window, "line_item_row_" + first) ||
              test::findWidgetByName(*window, "line_item_table_row_" + first));
    })) << "the list did not show its rows";
    settle();
    return *view;
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window, name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  void click(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window, name);
    // A failed assertion leaves only this helper; the test that called it goes on with its next
    // line.
    ASSERT_TRUE(button) << name;
    button->clicked();
    settle();
  }
  // The wide layout's action button of the group row `id`, or null.
  Gtk::Button* groupAction(const std::string& id, const std::string& action) {
    // Looks for the row first, because the action buttons have the same names in every group row
    // and a search of the whole window could return another group's.
    Gtk::Widget* row = test::findWidgetByName(*window, "line_item_row_" + id);
    return row ? test::findWidgetAs<Gtk::Button>(*row, "line_item_group_action_" + action) : nullptr;
  }

  std::vector<std::shared_ptr<AssessmentImage>> shownImages;
  std::shared_ptr<DamageItem> boxOnI1, boxOnI2;
  std::vector<std::string> calls;
  std::function<void()> exitBoxMode;
  std::unique_ptr<Gtk::Window> window;
  // Owned by the window, so it must not be used once a test has reset the window.
  MainContent* view = nullptr;
};

TEST_F(MainContentTest, ARowsEditAndAddSublineOpenTheirDialogsAndHandWhatIsSavedToTheOwner) {
  MainContentInputs given = inputs();
  // Without this the dialog would have no reason to offer sqft, the unit chosen further down.
  given.unitSystem = "imperial";
  given.onUpdateLineItem = [this](const std::shared_ptr<LineItem>& item, const Json& patch) {
    calls.push_back("update " + item->id.value_or("") + " " + patch.dump());
    // An already finished future stands for a save that succeeds at once, so the dialog can close.
    return platform::Future<void>::ready();
  };
  given.onAddChildLineItem = [this](LineItem item, std::shared_ptr<LineItem> parent) {
    calls.push_back("child of " + parent->id.value_or("") + " " + item.name.value_or("") + " " +
                    item.unit.value_or(""));
    return platform::Future<void>::ready();
  };
  open(std::move(given));
  // Drops anything reported while opening, since the list is compared as a whole below.
  calls.clear();

  ASSERT_TRUE(groupAction("g", "create_child"));
  groupAction("g", "create_child")->clicked();
  settle();
  ASSERT_TRUE(test::findWidgetByName(*window, "add_line_item_dialog"));
  EXPECT_EQ(text("add_line_item_parent_name"), "Roof");
  auto* unit = test::findWidgetAs<Gtk::ComboBoxText>(*window, "add_line_item_unit");
  ASSERT_TRUE(unit);
  unit->set_active_text("sqft");
  // A text that is not among the entries cannot be made active, so reading sqft back proves that
  // the dialog offers it.
  EXPECT_EQ(unit->get_active_text(), "sqft") << "the assessment's imperial units";
  test::findWidgetAs<Gtk::Entry>(*window, "add_line_item_name")->set_text("Flashing");
  test::findWidgetAs<Gtk::TextView>(*window, "add_line_item_description")->get_buffer()->set_text("Lead flashing");
  test::findWidgetAs<Gtk::Entry>(*window, "add_line_item_unit_price")->set_text("12");
  click("add_line_item_submit");
  EXPECT_FALSE(test::findWidgetByName(*window, "add_line_item_dialog"));
  EXPECT_EQ(calls, (std::vector<std::string>{"child of g Flashing sqft"}));

  ASSERT_TRUE(groupAction("g", "edit"));
  groupAction("g", "edit")->clicked();
  settle();
  ASSERT_TRUE(test::findWidgetByName(*window, "edit_line_item_dialog"));
  test::findWidgetAs<Gtk::Entry>(*window, "edit_line_item_name")->set_text("Roofing");
  click("edit_line_item_save");
  // The edit dialog goes only after the save has ended, so its closing is waited for.
  ASSERT_TRUE(test::runLoopUntil([this] { return !test::findWidgetByName(*window, "edit_line_item_dialog"); }));
  // Only the name was typed, but the group has no unit, so the patch also carries the default
  // "each". Fields left alone are not sent.
  EXPECT_EQ(calls.back(), R"(update g {"name":"Roofing","unit":"each"})") << "a blank unit is saved as the default";
}

TEST_F(MainContentTest, ASnapshotOffersNeitherEditNorAddSubline) {
  MainContentInputs given = inputs();
  // Both actions are supplied below, so it is this flag, and not a missing callback, that takes
  // the buttons away.
  given.readOnly = true;
  given.onUpdateLineItem = [](const std::shared_ptr<LineItem>&, const Json&) {
    return platform::Future<void>::ready();
  };
  given.onAddChildLineItem = [](LineItem, std::shared_ptr<LineItem>) { return platform::Future<void>::ready(); };
  open(std::move(given));
  EXPECT_FALSE(groupAction("g", "edit"));
  EXPECT_FALSE(groupAction("g", "create_child"));
  EXPECT_TRUE(groupAction("g", "details"));
}

// On i1 only the group g is listed, so the title says 1, while the bar counts the whole tree below
// it.
TEST_F(MainContentTest, TheTitleCountsTopLevelItemsAndTheBarCountsEveryItem) {
  open(inputs());
  EXPECT_EQ(recordIds(view->visibleItems()), (std::vector<std::string>{"g"})) << "not the file's, not i2's";
  EXPECT_EQ(text("scope_of_works_title"), "Scope of Works (1)");
  auto* bar = test::findWidgetAs<LineItemTotalBar>(*window, "main_content_total_bar");
  ASSERT_TRUE(bar);
  // Five items: g, its children c1, c2 and c3, and the dependency d1.
  EXPECT_EQ(bar->inputs().itemCount, 5);
  // The three children at 100 each. The 50 of d1 is not added although d1 is counted, and neither
  // f with 70 nor o with 30 is listed here.
  EXPECT_DOUBLE_EQ(bar->inputs().total, 300);
  EXPECT_EQ(bar->inputs().taxName, "GST");
  EXPECT_TRUE(test::findWidgetByName(*window, "scope_of_works_add")) << "Add is always there";
  EXPECT_EQ(text("main_content_title"), "Selected Image");
  int width = 0;
  int height = 0;
  // Reads the requested size and not the allocated one, so the result does not depend on the
  // window.
  test::findWidgetByName(*window, "image_viewer")->get_size_request(width, height);
  EXPECT_EQ(height, 600);
  ASSERT_TRUE(test::findWidgetAs<HierarchicalLineItemsList>(*window, "hierarchical_line_items_list"));
  auto* page = dynamic_cast<Gtk::ScrolledWindow*>(view->lineItemsList().get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  ASSERT_TRUE(page);
  // Sharing one adjustment means that there is a single scroll position for page and list; with
  // one of its own the list would scroll inside the page.
  EXPECT_EQ(view->lineItemsList().rowList().scrollAdjustment(), page->get_vadjustment())
      << "the list scrolls with the page";
  EXPECT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*window, "line_item_row_g"); }));
  EXPECT_TRUE(test::findWidgetByName(*window, "line_item_ruler_g")) << "g is linked to a measurement";
  EXPECT_FALSE(view->lineItemsList().rowIndexOf("o")) << "i2's item is not listed";
  (void)test::saveScreenshot(*window, "main_content.png");
}

TEST_F(MainContentTest, TheSelectedDamageItemsLineItemsAreEdgedInItsColourUntilItIsDeselected) {
  // A separate object that has nothing in common with the tree's c1 but the id, so the match has
  // to be made by id.
  boxOnI1->lineItems = std::vector<std::shared_ptr<LineItem>>{std::make_shared<LineItem>("c1")};
  const Color colour{boxOnI1->color()};
  // The card the list binds to the row now (pooled cards keep the name they last had).
  const auto edged = [this, colour](const std::string& id) -> std::optional<bool> {
    HierarchicalLineItemsList& list = view->lineItemsList();
    const std::optional<std::size_t> row = list.rowIndexOf(id);
    Gtk::Widget* bound = row ? list.rowList().boundWidget(*row) : nullptr;
    auto* card = bound ? test::findWidgetAs<LineItemCard>(*bound, "line_item_row_" + id) : nullptr;
    // No bound card gives nullopt, which equals neither true nor false, so the waits below cannot
    // pass on a row that is not shown.
    if (!card) return std::nullopt;
    const std::optional<BoxBorder>& border = card->surface().border;
    return border && border->color == colour;
  };
  MainContentInputs given = inputs();
  given.selectedDamageItem = boxOnI1;
  open(std::move(given));
  // c1 and c2 have rows only while their group is open.
  view->lineItemsList().state().expandAll();
  ASSERT_TRUE(test::runLoopUntil([&] { return edged("c1") == true; }));
  EXPECT_EQ(edged("c2"), false);
  // The page scrolled down to the list.
  HierarchicalLineItemsList& list = view->lineItemsList();
  // Leaves 120 pixels of the page above the list, so rows are bound at a scrolled position and
  // checked again there.
  list.rowList().scrollAdjustment()->set_value(list.rowList().offsetInScrolledContent() - 120);
  settle();
  ASSERT_TRUE(test::runLoopUntil([&] { return edged("c1") == true; }));
  (void)test::saveScreenshot(*window, "main_content_damage_item_highlight.png");
  view->bind(inputs());  // nothing selected: a new build, the list moved into it
  settle();
  EXPECT_TRUE(test::runLoopUntil([&] { return edged("c1") == false; })) << "the row is bound again, unedged";
  MainContentInputs again = inputs();
  // Selects the same damage item once more, to show that the edge comes back on a list that has
  // already lost it.
  again.selectedDamageItem = boxOnI1;
  view->bind(std::move(again));
  settle();
  EXPECT_TRUE(test::runLoopUntil([&] { return edged("c1") == true; }));
}

TEST_F(MainContentTest, TheListKeepsItsExpansionAcrossBuildsAndTakesNewItems) {
  open(inputs());
  HierarchicalLineItemsList& list = view->lineItemsList();
  // Remembers the starting state, so the test holds whether groups begin open or shut.
  const bool expanded = list.state().isExpanded("g");
  list.state().toggleParentExpansion("g");
  settle();
  // Switching box mode makes the view build again without any new inputs.
  click("main_content_box_toggle");
  // Compares addresses: it has to be the same widget, since the expansion changed above lives in
  // its state.
  EXPECT_EQ(&view->lineItemsList(), &list) << "a build keeps the list";
  auto* page = dynamic_cast<Gtk::ScrolledWindow*>(list.get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  ASSERT_TRUE(page);
  EXPECT_EQ(list.rowList().scrollAdjustment(), page->get_vadjustment()) << "embedded in the new build's page";
  EXPECT_NE(list.state().isExpanded("g"), expanded);
  MainContentInputs onSecond = inputs();
  // With i2 selected, the list has to swap g for o while staying the same widget.
  onSecond.selectedImage = shownImages[1];
  view->bind(std::move(onSecond));
  settle();
  EXPECT_EQ(&view->lineItemsList(), &list);
  EXPECT_TRUE(list.rowIndexOf("o"));
  EXPECT_FALSE(list.rowIndexOf("g"));
}

TEST_F(MainContentTest, ASnapshotListOffersNoDeletionAndAWritableOneDoes) {
  MainContentInputs given = inputs();
  given.onDeleteLineItem = [](const std::shared_ptr<LineItem>&) -> platform::Future<void> { co_return; };
  given.readOnly = true;
  // Passes a copy, because the same inputs are changed and bound again below.
  open(given);
  EXPECT_TRUE(groupAction("g", "details")) << "details are offered all the same";
  EXPECT_FALSE(groupAction("g", "delete"));
  given.readOnly = false;
  view->bind(std::move(given));
  // The list is replaced when it becomes writable, so the button is looked up again on each turn
  // until the new rows are bound.
  EXPECT_TRUE(test::runLoopUntil([this] { return groupAction("g", "delete") != nullptr; }))
      << "a writable list, made anew";
}

TEST_F(MainContentTest, HeaderShowsTitleProcessingAndTheBoxToggle) {
  MainContentInputs given = inputs();
  given.title = "Kitchen (All items in this location)";
  given.isProcessing = true;
  open(std::move(given));
  EXPECT_EQ(text("main_content_title"), "Kitchen (All items in this location)");
  EXPECT_EQ(text("main_content_processing"), "Processing...");
  // Finds the button anew on every call, as switching box mode builds the header again.
  auto tooltip = [this] {
    return std::string(test::findWidgetByName(*window, "main_content_box_toggle")->get_tooltip_text());
  };
  EXPECT_EQ(tooltip(), "Add Damage Box");
  click("main_content_box_toggle");
  EXPECT_TRUE(view->boxMode());
  EXPECT_EQ(tooltip(), "Exit Box Mode");
}

TEST_F(MainContentTest, TableModeOfAnEditableListHidesTheBarAndASnapshotAlwaysShowsCards) {
  // Set before opening, so that the first build already chooses between table and cards.
  container_.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  MainContentInputs editable = inputs();
  // Its presence is what makes the list editable here; the action itself does nothing.
  editable.onUpdateLineItem = [](const std::shared_ptr<LineItem>&, const Json&) -> platform::Future<void> {
    co_return;
  };
  open(std::move(editable));
  EXPECT_FALSE(test::findWidgetByName(*window, "main_content_total_bar")) << "the table shows its own totals";
  EXPECT_TRUE(test::findWidgetByName(*window, "line_item_table")) << "the list shows the grid";
  // The preference still says table, but these inputs have no update action, so the list falls
  // back to cards and the bar returns.
  view->bind(inputs());
  EXPECT_TRUE(test::findWidgetByName(*window, "main_content_total_bar")) << "read-only: cards and the bar";
}

TEST_F(MainContentTest, TheBeforeMarginFigureFollowsThePreference) {
  // Only g is listed on i1, so its 240 is the whole figure before margin.
  tree["allItems"][0]["costBeforeMargin"] = 240;
  open(inputs());
  // Looked up on each use, because a change of the preference can replace the bar.
  auto bar = [this] { return test::findWidgetAs<LineItemTotalBar>(*window, "main_content_total_bar"); };
  ASSERT_TRUE(bar());
  EXPECT_EQ(bar()->inputs().beforeMarginTotal, 240.0);
  container_.notifier(lineItemShowPreMarginCostProvider).set(false);
  settle();
  ASSERT_TRUE(bar());
  // With the preference off the figure is absent, not zero.
  EXPECT_EQ(bar()->inputs().beforeMarginTotal, std::nullopt);
}

TEST_F(MainContentTest, ARowsDetailsSelectItsItemAfterTheFrameThenTheType) {
  open(inputs());
  ASSERT_TRUE(groupAction("g", "details"));
  groupAction("g", "details")->clicked();
  settle();
  // The selection is put off until a frame has been drawn after the click, so the test has to let
  // one pass.
  EXPECT_TRUE(test::waitForPaintedFrame(*window));
  settle();
  // The order matters: the item is reported before the selection type, so an owner that reacts to
  // the type already knows the item.
  EXPECT_EQ(calls, (std::vector<std::string>{"item g", "SelectionType.lineItem"}));
}

TEST_F(MainContentTest, DestroyedBeforeTheFrameOfAPressedRowItSelectsNothing) {
  open(inputs());
  Gtk::Button* details = groupAction("g", "details");
  ASSERT_TRUE(details);
  details->clicked();
  // Takes the window away between the click and the next frame, while the selection is still
  // pending; the pending step must then be dropped and not run on a destroyed view.
  window.reset();
  settle();
  EXPECT_TRUE(calls.empty()) << "the selection waited for a frame that never came";
}

TEST_F(MainContentTest, ATagOnAnotherImageSelectsThatImageFirstAndATagOfThisImageOnlyReportsTheTag) {
  open(inputs());
  // Starts with the tag on the other image. The callback only records, so i1 is still selected for
  // the second tap, and dmg-1 sits on i1 and needs no change of image.
  for (const char* id : {"dmg-2", "dmg-1"}) {
    ASSERT_TRUE(test::tapDamageChip(*window, id)) << id;
    settle();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"image i2", "tag dmg-2", "tag dmg-1"}));
}

TEST_F(MainContentTest, ChipsComeInTagOrderAndTheirIconsActOnTheirOwnDamageItem) {
  boxOnI1->name = "Water stain";
  boxOnI2->name = "Cracked tile";
  // Only this one gets a payout type. It is given second in the inputs, so coming first below can
  // only be the work of the sorting.
  boxOnI2->policyPayoutType = PolicyPayoutType::sudden;
  MainContentInputs given = inputs();
  given.selectedDamageItem = boxOnI1;
  // Makes a recorder for each action. The inner lambda copies the word, because it is called long
  // after record() has returned.
  const auto record = [this](std::string action) {
    return [this, action](const std::shared_ptr<DamageItem>& item) { calls.push_back(action + " " + *item->id); };
  };
  given.onDamageTagDetails = record("details");
  given.onDamageTagEdit = record("edit");
  given.onDamageTagDelete = record("delete");
  open(std::move(given));
  // Chip names carry the position, not the id, so index 0 is dmg-2 and index 1 is dmg-1 in the
  // rest of the test.
  EXPECT_EQ(test::damageChipName(*window, "dmg-2"), "damage_tag_0") << "a sudden payout comes first";
  EXPECT_EQ(test::damageChipName(*window, "dmg-1"), "damage_tag_1");
  EXPECT_EQ(text("damage_tag_0_name"), "Cracked tile");
  EXPECT_EQ(text("damage_tag_0_pill"), "SUDDEN");
  EXPECT_EQ(text("damage_tag_1_pill"), "UNKNOWN");
  EXPECT_EQ(text("damage_tag_1_type"), "Type: Unknown");
  EXPECT_EQ(text("damage_tag_1_severity"), "Severity: Unknown");
  if (Gtk::Widget* row = test::findWidgetByName(*window, "damage_tag_row")) {
    (void)test::saveScreenshot(*row, "main_content_damage_chips.png");
  }
  click("damage_tag_0_details");
  click("damage_tag_1_edit");
  click("damage_tag_1_delete");
  // Every icon has to report the item of its own chip, even though dmg-1 is the selected one
  // throughout.
  EXPECT_EQ(calls, (std::vector<std::string>{"details dmg-2", "edit dmg-1", "delete dmg-1"}));
}

TEST_F(MainContentTest, ChipsOfferOnlyTheActionsGiven) {
  open(inputs());
  // Makes sure the chips are there at all; otherwise the missing edit and delete icons below would
  // prove nothing.
  ASSERT_FALSE(test::damageChipName(*window, "dmg-1").empty());
  EXPECT_TRUE(test::findWidgetByName(*window, "damage_tag_0_details")) << "the details icon is always shown";
  EXPECT_FALSE(test::findWidgetByName(*window, "damage_tag_0_edit"));
  EXPECT_FALSE(test::findWidgetByName(*window, "damage_tag_0_delete"));
  click("damage_tag_0_details");
  // An empty callback must be checked before it is called, since calling an empty std::function
  // throws.
  EXPECT_TRUE(calls.empty()) << "without its action the details icon does nothing";
}

TEST_F(MainContentTest, TheExitBoxModeOperationEndsBoxModeAndDoesNothingOnceTheViewIsGone) {
  open(inputs());
  ASSERT_TRUE(exitBoxMode) << "registered after the first frame";
  click("main_content_box_toggle");
  ASSERT_TRUE(view->boxMode());
  // Called from outside, as the owner would do it, and not through the toggle that switched the
  // mode on.
  exitBoxMode();
  settle();
  EXPECT_FALSE(view->boxMode());
  window.reset();
  settle();
  // The stored function still exists although its view does not, so it has to find out for itself
  // that the view has gone. Getting past this line without a crash is the check.
  exitBoxMode();
  SUCCEED() << "an operation of a view no longer shown does nothing";
}

TEST_F(MainContentTest, DestroyedWhileADeletionRunsItDoesNothingAfterwards) {
  // Leaves the deletion open until complete() is called, which lets the test destroy the view
  // while it is running.
  platform::Completer<void> deletion;
  MainContentInputs given = inputs();
  int deletes = 0;
  given.onDeleteLineItem = [&deletion, &deletes](const std::shared_ptr<LineItem>&) {
    ++deletes;
    return deletion.future();
  };
  open(std::move(given));
  ASSERT_TRUE(groupAction("g", "delete"));
  groupAction("g", "delete")->clicked();
  settle();
  // The owner's action is called straight from the click, with no question asked by the view, and
  // is now waiting on the completer.
  EXPECT_EQ(deletes, 1);
  window.reset();
  settle();
  // Resumes whatever waited for the deletion after its view has been destroyed; that code may
  // neither touch the view nor report a selection.
  deletion.complete();
  settle();
  EXPECT_TRUE(calls.empty()) << "nothing reported after the view went";
}

}  // namespace
}  // namespace tessarel::main_content_test
