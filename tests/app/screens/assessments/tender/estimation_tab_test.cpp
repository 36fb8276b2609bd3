// The tender's Measure tab in a real window over the tender controller and the line-item tree on the fake backend.

#include "app/screens/assessments/tender/estimation_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/widgets/layouts/split_view.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/screens/assessments/tender/tender_toasts.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::estimation_tab_test {
namespace {

constexpr const char* kBatchEditPath = "/go-api/line-items/batch-edit";
constexpr const char* kCreatePath = "/go-api/line-items";
// Two items, so the line items title reads "Line Items (2)" once this tree has arrived; tests wait
// for that text to know that it has loaded.
constexpr const char* kTree = R"({"allItems":[
  {"id":"l1","name":"Roof sheeting","quantity":40,"unitPrice":25},
  {"id":"l2","name":"Gutters","quantity":12,"unitPrice":18}],"totalCount":2})";

// The window belongs to this fixture while the assessment's state lives in the base, so a test can
// close the window and show another of a different width or mode over the same data. Files and
// tree are set before load() or a refresh, which is what brings them into the state.
class EstimationTabTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The tab's callbacks write to the vectors declared after window_, which are destroyed before
  // it. Closing the window here takes the tab down while they still exist.
  void TearDown() override { window_.reset(); }

  // The tab is a managed child, so it dies with the window: tab_ is valid only until window_ is
  // reset or replaced by the next call. The window has to have painted a frame before settle()
  // lets outstanding work finish.
  void show(int width = 1280, bool readOnly = false) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // Toasts need a host in this window's overlay; without one the tests would have nowhere to
    // look for them.
    installToastHost(*overlay);
    EstimationTabInputs inputs{.assessmentId = "a1", .readOnly = readOnly};
    // Both callbacks only record the id, so a test can see what the tab asked of its owner.
    inputs.onDeleteLineItem = [this](const std::shared_ptr<LineItem>& item) { deleted_.push_back(*item->id); };
    inputs.onJumpToCitation = [this](const LineItemCitation& citation) { cited_.push_back(citation.id); };
    tab_ = Gtk::make_managed<EstimationTab>(container_, std::move(inputs));
    overlay->add(*tab_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    settle();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // A missing label gives "(none)" instead of failing, so a wait can keep asking while a pane is
  // still being built.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  [[nodiscard]] bool toasted(const std::string& wanted) { return window_ && test::tenderToastShown(*window_, wanted); }
  // Needs the add dialog to be open already. The dialog closes before the item is created, so
  // success and failure are both told by a toast and callers check that next.
  void submitAddDialog() {
    test::findWidgetAs<Gtk::Entry>(*window_, "add_line_item_name")->set_text("Flashing");
    test::findWidgetAs<Gtk::TextView>(*window_, "add_line_item_description")->get_buffer()->set_text("Lead flashing");
    test::findWidgetAs<Gtk::Entry>(*window_, "add_line_item_quantity")->set_text("3");
    test::findWidgetAs<Gtk::Entry>(*window_, "add_line_item_unit_price")->set_text("9");
    test::findWidgetAs<Gtk::Button>(*window_, "add_line_item_submit")->clicked();
    settle();
    ASSERT_EQ(find("add_line_item_dialog"), nullptr) << "closed before the create";
  }
  // Replaces the list with files f1 to fN, the ids that the selection tests compare against.
  void withFiles(int count) {
    files = Json::array();
    for (int i = 1; i <= count; ++i) files.push_back(test::fileJson("f" + std::to_string(i)));
  }

  // Declared first so that the toolkit is initialised before any widget is made.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  EstimationTab* tab_ = nullptr;
  std::vector<std::string> deleted_;
  std::vector<std::string> cited_;
};

// Runs its tests on both sides of the 768 pixel limit, where the layout must not differ as long as
// no file is selected.
class EstimationTabWidthTest : public EstimationTabTest, public ::testing::WithParamInterface<int> {};

TEST_P(EstimationTabWidthTest, WithoutAnyFileItAsksForOneOnBothLayouts) {
  load();
  show(GetParam());
  ASSERT_NE(find("estimation_tab_no_file"), nullptr);
  EXPECT_EQ(text("estimation_tab_no_file_title"), "No file selected");
  EXPECT_EQ(text("estimation_tab_no_file_text"), "Select a file from the Files tab to start estimation");
}

TEST_P(EstimationTabWidthTest, WithFilesButNoneSelectedItListsTheFilesAlone) {
  withFiles(2);
  load();
  // Loading selects the first file, so the selection is taken away again before the tab is built.
  tender().selectFile(nullptr);
  show(GetParam());
  ASSERT_TRUE(test::runLoopUntil([this] { return find("estimation_tab_files") != nullptr; }));
  EXPECT_EQ(find("estimation_tab_split"), nullptr);
  EXPECT_EQ(find("file_viewer"), nullptr);
  EXPECT_EQ(text("file_list_panel_title"), "Files (2)");
}

INSTANTIATE_TEST_SUITE_P(Widths, EstimationTabWidthTest, ::testing::Values(1280, 767));

// The pane sizes live in a split controller that outlasts the widgets. The test drags a divider,
// forces rebuilds and expects the same controller with the same areas.
TEST_F(EstimationTabTest, FromSevenSixtyEightItShowsThreePanesWhoseSizesSurviveRebuilds) {
  withFiles(2);
  tree = Json::parse(kTree);
  watchTree();
  load();
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("estimation_tab_split") != nullptr; }));
  EXPECT_EQ(tab_->view(), EstimationTabView::desktop);
  EXPECT_NE(find("estimation_tab_navigator"), nullptr);
  EXPECT_NE(find("file_viewer"), nullptr);
  EXPECT_EQ(tab_->splitController()->areas().size(), 3U);
  // The minimums are shares of the width. Together they claim 0.05 + 0.25 + 0.20 = 0.50, which
  // leaves half of it free to be moved between the panes.
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[0].minimum, 0.05);
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[1].minimum, 0.25);
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[2].minimum, 0.20);
  ASSERT_TRUE(test::runLoopUntil([this] { return text("estimation_tab_line_items_title") == "Line Items (2)"; }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "measure_1280"));

  auto* split = test::findWidgetAs<SplitView>(*window_, "estimation_tab_split");
  split->dragDivider(0, 60);
  const std::vector<SplitArea> dragged = tab_->splitController()->areas();
  const auto controller = tab_->splitController();
  // Changing the page and then the file are both changes that the tab rebuilds for, so sizes kept
  // in the widgets themselves would be lost here.
  tender().selectPage(1);
  tender().selectFile(tender().current().files.back());
  settle();
  EXPECT_EQ(tab_->splitController(), controller) << "made once";
  EXPECT_EQ(tab_->splitController()->areas(), dragged);
}

TEST_F(EstimationTabTest, BelowSevenSixtyEightTheViewerStandsAloneWithASelectorForSeveralFiles) {
  withFiles(1);
  load();
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return tab_->view() == EstimationTabView::mobile; }));
  EXPECT_NE(find("file_viewer"), nullptr);
  EXPECT_EQ(find("estimation_tab_navigator"), nullptr);
  EXPECT_EQ(find("estimation_tab_line_items"), nullptr);
  EXPECT_EQ(find("estimation_tab_file_selector"), nullptr) << "one file: nothing to choose";
  // The first window goes before the files change, so the second one is built from the refreshed
  // state and not updated into it.
  window_.reset();

  withFiles(2);
  test::runUntilComplete(tender().refresh());
  show(767);
  auto* selector = test::findWidgetAs<Gtk::ComboBoxText>(*window_, "estimation_tab_file_selector");
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->get_active_id(), "f1");
  EXPECT_EQ(selector->get_margin_start(), 12);
  EXPECT_EQ(selector->get_margin_top(), 12);
  // Setting the id makes the combo box emit its change signal, as a user's choice would, and the
  // selection is then read from the controller to show that it got there.
  selector->set_active_id("f2");
  settle();
  EXPECT_EQ(selectedFileId(), "f2");
  EXPECT_TRUE(test::saveScreenshot(*window_, "measure_767"));
}

// The tab watches only the parts of the state that it shows. The file in progress keeps the
// polling going, and each poll replaces the file records with equal ones, which must not count as
// a change.
TEST_F(EstimationTabTest, APollThatChangesNoneOfItsSelectionsRebuildsNothing) {
  files = Json::array({test::fileJson("f1"), test::fileJson("f2", "IN_PROGRESS")});
  load();
  show(1280);
  const int rebuilds = tab_->rebuilds();
  const std::size_t sent = backend_.requests().size();
  // Polls while a file is processed, each bringing the same files as new records.
  for (int tick = 0; tick < 3; ++tick) {
    clock_.advance(std::chrono::seconds(5));
    settle();
  }
  // Without this the test would also pass if no poll had happened at all.
  ASSERT_GT(backend_.requests().size(), sent) << "polled";
  // Highlighted annotations change the state too, but are not among the things that the tab
  // rebuilds for.
  tender().setHighlightedAnnotations({"m1"});
  settle();
  EXPECT_EQ(tab_->rebuilds(), rebuilds);

  // The counter does work: a change of page, which the tab does follow, adds exactly one rebuild.
  tender().selectPage(2);
  settle();
  EXPECT_EQ(tab_->rebuilds(), rebuilds + 1);
}

TEST_F(EstimationTabTest, AnotherFileResetsThePageCountAndForgetsTheSheets) {
  files = Json::array({test::fileJson("f1"), test::fileJson("f2")});
  // Only the second file is given this count, so a total of 7 can come from nowhere but the newly
  // selected record.
  files[1]["totalPages"] = 7;
  load();
  show(1280);
  EXPECT_EQ(tab_->pages().trackedFileId(), "f1");
  tender().selectFile(tender().current().files.back());
  settle();
  EXPECT_EQ(tab_->pages().trackedFileId(), "f2");
  EXPECT_EQ(tab_->pages().totalPages(), 7);
  EXPECT_FALSE(tab_->pages().sheetNames().has_value());
}

TEST_F(EstimationTabTest, TheDetailsShowTheLiveItemAndTheStoredCopyOnceItIsGone) {
  withFiles(1);
  tree = Json::parse(kTree);
  watchTree();
  load();
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return text("estimation_tab_line_items_title") == "Line Items (2)"; }));
  // This is a separate object and not the one in the tree, so the tab has to find the live item by
  // its id. It is also the copy that stays on show when l1 leaves the tree.
  auto item = std::make_shared<LineItem>("l1");
  item->name = "Roof sheeting";
  tab_->showLineItemDetails(item);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("estimation_tab_back") != nullptr; }));
  EXPECT_EQ(text("estimation_tab_details_title"), "Line Item Details");
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "estimation_tab_back")->get_tooltip_text(), "Back to line items");
  auto* panel = dynamic_cast<FlexibleDetailsPanel*>(find("flexible_details_panel"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->inputs().onCitationTap) << "a citation in the details reaches the screen";
  panel->inputs().onCitationTap(LineItemCitation{.id = "c1"});
  EXPECT_EQ(cited_, std::vector<std::string>{"c1"});

  // The new tree lacks l1, so the details can no longer find a live item and fall back to the
  // stored one instead of closing under the user.
  tree = Json::parse(R"({"allItems":[{"id":"l2","name":"Gutters"}],"totalCount":1})");
  test::runUntilComplete(tender().refreshLineItems());
  settle();
  EXPECT_NE(find("flexible_details_panel"), nullptr) << "the stored copy stays";

  // Going back shows the list as it is now, with one item, and not as it was when the details were
  // opened.
  test::findWidgetAs<Gtk::Button>(*window_, "estimation_tab_back")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return text("estimation_tab_line_items_title") == "Line Items (1)"; }));
}

// The files are listed with none selected, first writable and then read-only in a new window.
// Download is checked as well, so that the missing delete button cannot be explained by a row
// without any buttons.
TEST_F(EstimationTabTest, OnlyAWritableTabOffersToDeleteAFile) {
  withFiles(2);
  load();
  tender().selectFile(nullptr);
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("estimation_tab_files") != nullptr; }));
  EXPECT_NE(find("file_list_panel_row_0_delete"), nullptr);
  window_.reset();
  show(1280, true);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("estimation_tab_files") != nullptr; }));
  EXPECT_EQ(find("file_list_panel_row_0_delete"), nullptr);
  EXPECT_NE(find("file_list_panel_row_0_download"), nullptr);
}

// The button stays in place but is disabled, so the layout is the same in both modes.
TEST_F(EstimationTabTest, ReadOnlyItOffersNoAdding) {
  withFiles(1);
  load();
  show(1280, true);
  auto* add = test::findWidgetAs<Gtk::Button>(*window_, "estimation_tab_add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->get_tooltip_text(), "Add line item");
  EXPECT_FALSE(add->get_sensitive());
}

// load() is not called here, so there is no assessment yet that a new item could be filed under.
TEST_F(EstimationTabTest, AddingBeforeTheAssessmentLoadedWarnsAndOpensNoDialog) {
  show(1280);
  tab_->addLineItem();
  EXPECT_TRUE(toasted("Assessment is still loading"));
  EXPECT_EQ(find("add_line_item_dialog"), nullptr);
}

TEST_F(EstimationTabTest, AnAddedItemIsFiledUnderTheAssessmentAndThenRefreshed) {
  withFiles(1);
  load();
  show(1280);
  backend_.respond("POST", kCreatePath, 200, R"({"id":"n1","name":"Flashing"})");
  tab_->addLineItem();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_line_item_dialog") != nullptr; }));
  submitAddDialog();
  ASSERT_TRUE(toasted("Line item added"));
  const test::FakeRequest* created = nullptr;
  for (const auto& request : backend_.requests()) {
    // The loop does not stop at the first match, so the pointer ends on the latest create request,
    // past the other requests that loading and refreshing make.
    if (request.method == "POST" && request.path == kCreatePath) created = &request;
  }
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Json::parse(created->body)["assessment"].dump(), R"({"id":"a1"})");

  // Takes the place of the earlier answer for the same path, so the second round goes through the
  // same dialog and differs only in the server's reply.
  backend_.respond("POST", kCreatePath, 500, R"({"message":"Down"})");
  tab_->addLineItem();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_line_item_dialog") != nullptr; }));
  submitAddDialog();
  EXPECT_TRUE(toasted("Failed to add line item: "));
}

// The failure is told twice: the user sees a toast, and the returned future carries the error so
// that the calling editor knows its change was not stored.
TEST_F(EstimationTabTest, AFailedUpdateSaysSoAndFailsForTheCaller) {
  withFiles(1);
  tree = Json::parse(kTree);
  watchTree();
  load();
  show(1280);
  backend_.respond("PUT", kBatchEditPath, 500, R"({"message":"Down"})");
  auto item = std::make_shared<LineItem>("l1");
  platform::Future<void> updating = tab_->persistLineItemUpdate(item, Json{{"quantity", 3}});
  ASSERT_TRUE(waitWithTimePassing([&updating] { return updating.isReady(); }));
  EXPECT_TRUE(updating.error() != nullptr);
  EXPECT_TRUE(toasted("Failed to update line item: "));
}

// An edit still open when the tab is taken away must not be lost, nor sent twice by the closing
// editor and the tab's own clean-up. The update then finishes without a tab to report to.
TEST_F(EstimationTabTest, ATabClosedWithAnEditedCellStillSendsItOnceAndShowsNothing) {
  withFiles(1);
  tree = Json::parse(kTree);
  watchTree();
  load();
  // Set before the window is shown, so the tab builds the table, whose cells can be edited in
  // place, from the start.
  container_.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  show(1280);
  // Answers with the items it was sent, so the update is accepted as it stands.
  backend_.on("PUT", kBatchEditPath, [](const test::FakeRequest& request) {
    return test::FakeResponse{.body = Json{{"items", Json::parse(request.body)["items"]}}.dump()};
  });
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_table") != nullptr; }));
  auto* table = dynamic_cast<LineItemTable*>(find("line_item_table"));
  const std::shared_ptr<LineItem> gutters = LineItemsComponents::findLineItemByUid(state().lineItems, "l2");
  ASSERT_TRUE(table && gutters);
  (void)table->state().activateCell(gutters, LineItemTableField::quantity);
  ASSERT_TRUE(table->state().editor());
  // The text is only previewed, not committed, so at this point nothing but the open editor holds
  // the 15.
  table->state().previewText("15");
  // Only the tab is removed; window and toast host stay, so that a toast raised by the late update
  // would still be found below. The pointer is cleared because the tab is gone.
  discardChild(*dynamic_cast<Gtk::Overlay*>(tab_->get_parent()), *tab_);
  tab_ = nullptr;
  ASSERT_TRUE(test::runLoopUntil([this] { return requestsTo("PUT", kBatchEditPath) == 1U; }));
  // One request has been seen by now; letting everything else finish gives a second one the chance
  // to show up before the count is checked again.
  settle();
  EXPECT_EQ(requestsTo("PUT", kBatchEditPath), 1U);
  // Only the edited field travels with the uid, and the typed "15" goes out as the number 15.0.
  EXPECT_EQ(Json::parse(backend_.requests().back().body).dump(), R"({"items":[{"uid":"l2","quantity":15.0}]})");
  EXPECT_TRUE(test::toastTexts(*window_).empty());
}

}  // namespace
}  // namespace tessarel::estimation_tab_test
