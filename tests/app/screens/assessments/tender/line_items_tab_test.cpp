// The tender's line items tab in a real window over the assessment's line-item tree on the fake backend.

#include "app/screens/assessments/tender/line_items_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>

#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/widgets/layouts/split_view.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::line_items_tab_test {
namespace {

constexpr const char* kBatchEditPath = "/go-api/line-items/batch-edit";

// Runs the tab against the base fixture's container, fake backend and fake clock. A test first
// adjusts the tree or the backend's answers, then shows the tab, acts on it through its widgets or
// the panel's callbacks, and waits on the main loop for the result.
class LineItemsTabTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The count of 4 covers r, g, b and p, nested ones included. Tests change this tree before
    // showing the tab, or before a refresh, to change what the backend answers.
    tree = Json::parse(R"({"allItems":[{"id":"r","name":"Roofing","totalCost":1200,"costBeforeMargin":1000},
                                       {"id":"g","name":"External","totalCost":300,"childLineItems":[
                                          {"id":"b","name":"Box gutter","tags":"roofing"},
                                          {"id":"p","name":"Paint"}]}],
                           "totalCount":4,"totalCost":1500,"totalCostBeforeMargin":1250})");
  }
  void TearDown() override { window_.reset(); }

  void show(LineItemsTabInputs inputs, int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // Toasts need a host in the window. It sits on the overlay and not in the tab, so a toast
    // raised after the tab has gone would still be found.
    installToastHost(*overlay);
    // Set here for all tests, whatever the caller passed, so that it agrees with the id item()
    // reads.
    inputs.assessmentId = "a1";
    tab_ = Gtk::make_managed<LineItemsTab>(container_, std::move(inputs));
    overlay->add(*tab_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  // Shows the tab over the tree and waits for its list.
  void showList(LineItemsTabInputs inputs = {}, int width = 1280) {
    tender();
    show(std::move(inputs), width);
    // The list is null until the tree has arrived, and after that it still has to be mapped.
    ASSERT_TRUE(test::runLoopUntil([this] { return tab_->list() && tab_->list()->get_mapped(); }));
    settle();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  // The tree's own item, as the list hands it out.
  std::shared_ptr<LineItem> item(const std::string& id) {
    // The data must already have loaded, since the pointer is used unchecked; call this after
    // showList. It looks through the roots and their direct children, which is as deep as the test
    // tree goes, and gives nullptr for an unknown id.
    const LineItemsGroupedData* data = container_.read(assessmentLineItemsProvider("a1")).value();
    for (const auto& root : data->allItems) {
      if (root->id == id) return root;
      for (const auto& child : root->childLineItems) {
        if (child->id == id) return child;
      }
    }
    return nullptr;
  }
  // A toast that starts with `prefix` and holds `detail`.
  [[nodiscard]] bool toasted(const std::string& prefix, const std::string& detail) {
    // Toasts come asynchronously, so the texts are read anew on each pass. Prefix and detail must
    // be found in the same toast.
    return test::runLoopUntil([&] {
      const std::vector<std::string> texts = test::toastTexts(*window_);
      return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.starts_with(prefix) && text.find(detail) != std::string::npos;
      });
    });
  }
  FlexibleDetailsPanel* panel() { return test::findWidgetAs<FlexibleDetailsPanel>(*window_, "flexible_details_panel"); }

  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  // Not owned: the managed tab belongs to the window's widget tree. A test that discards the tab
  // sets this to null.
  LineItemsTab* tab_ = nullptr;
};

TEST_F(LineItemsTabTest, WithoutItemsItShowsTheEmptyStateAndAddsByHandOnlyWhenOffered) {
  // An item together with a count of 0 is deliberate: it shows that the count alone decides on the
  // empty state.
  tree = Json::parse(R"({"allItems":[{"id":"r","name":"Roofing"}],"totalCount":0})");
  show({});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_empty") != nullptr; }));
  EXPECT_EQ(text("line_items_tab_empty_title"), "No line items yet") << "a count of 0 wins over the items";
  EXPECT_EQ(text("line_items_tab_empty_text"),
            "Line items will appear here after you complete\nmeasurements in the Estimation tab");
  EXPECT_EQ(find("line_items_tab_add_manually"), nullptr);
  EXPECT_EQ(find("line_items_tab_add"), nullptr);

  int added = 0;
  // The callback's presence is what brings both add buttons; each raises it once, hence 2.
  show({.onAddLineItem = [&added] { ++added; }});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_add_manually") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_add_manually")->clicked();
  test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_add")->clicked();
  EXPECT_EQ(added, 2);
}

TEST_F(LineItemsTabTest, TheSearchAppliesLowerCased300MillisecondsAfterTheLastKey) {
  showList();
  EXPECT_EQ(text("line_items_tab_count"), "4 items");
  auto* search = test::findWidgetAs<Gtk::Entry>(*window_, "line_items_tab_search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->get_placeholder_text(), "Search...");
  search->set_text("Ro");
  // The fake clock moves, no real time passes. "Roof" is typed at 200 ms, so the pause ends at 500
  // ms.
  clock_.advance(std::chrono::milliseconds(200));
  search->set_text("Roof");
  // Now at 499 ms, well past 300 ms after the first key. A query still empty shows that the second
  // key restarted the wait and "Ro" was never applied.
  clock_.advance(std::chrono::milliseconds(299));
  settle();
  EXPECT_EQ(tab_->query(), "") << "not before the pause";
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(tab_->query(), "roof");
  EXPECT_EQ(text("line_items_tab_count"), "4 items") << "the header keeps the backend's count";
  // Both roots remain: r matches by name, and g is kept for its tagged child b, with Paint dropped
  // from the copy.
  ASSERT_EQ(tab_->list()->state().lineItems().size(), 2U);
  EXPECT_EQ(tab_->list()->state().lineItems()[1]->childLineItems.size(), 1U) << "the parent as a copy";
}

TEST_F(LineItemsTabTest, ATapSplitsTheListBesideTheDetailsAndASecondTapOnTheSameItemClosesIt) {
  showList();
  EXPECT_EQ(find("line_items_tab_split"), nullptr);
  tab_->showDetails(item("r"));
  settle();
  auto* split = test::findWidgetAs<SplitView>(*window_, "line_items_tab_split");
  ASSERT_NE(split, nullptr);
  // The split has no sizes, or zero ones, before it is laid out, and the share below divides by
  // their sum.
  ASSERT_TRUE(test::runLoopUntil([split] { return split->sizes().size() == 2 && split->sizes()[0] > 0; }));
  const double share = split->sizes()[0] / (split->sizes()[0] + split->sizes()[1]);
  // The list gets three quarters of the width and the details one quarter.
  EXPECT_NEAR(share, 0.75, 0.01);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->inputs().selection.lineItem(), item("r"));
  EXPECT_EQ(tab_->list()->highlights(), std::set<std::string>{"r"});
  EXPECT_EQ(text("line_item_details_title"), "Roofing");
  EXPECT_TRUE(test::saveScreenshot(*window_, "line_items_tab_1280"));

  // A different id replaces the selection without closing the split; the repeated tap on b then
  // closes it.
  tab_->showDetails(item("b"));
  settle();
  EXPECT_EQ(tab_->selectedId(), "b") << "another item moves the details";
  tab_->showDetails(item("b"));
  settle();
  EXPECT_EQ(tab_->selectedId(), std::nullopt);
  EXPECT_EQ(find("line_items_tab_split"), nullptr);
  EXPECT_TRUE(tab_->list()->get_mapped()) << "the list takes the width again";

  tab_->showDetails(item("p"));
  settle();
  // Calls the callback that the panel's own close uses; it must clear the split just as a second
  // tap does.
  panel()->inputs().onClose();
  settle();
  EXPECT_EQ(find("line_items_tab_split"), nullptr) << "the panel's close";
}

TEST_F(LineItemsTabTest, TheDetailsFollowTheTreeAndAFailedSaveSaysSoAndRollsBack) {
  // Set before the tab is shown, so that the save below meets the refusal.
  backend_.respond("PUT", kBatchEditPath, 400, R"({"message":"Locked by review"})");
  showList({.onJumpToCitation = [](const LineItemCitation&) {}});
  tab_->showDetails(item("r"));
  settle();
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(static_cast<bool>(panel()->inputs().onCitationTap));
  // Stands in for an edit in the panel by calling the callback that it was given.
  panel()->inputs().onLineItemUpdate(Json{{"description", "New words"}});
  // The toast must carry both the fixed opening and the backend's own message.
  ASSERT_TRUE(toasted("Failed to update line item: ", "Locked by review"));
  // Exactly one request: a refused save is not sent again.
  EXPECT_EQ(requestsTo("PUT", kBatchEditPath), 1U);
  settle();
  // item() reads the provider afresh, so this checks the shared tree and not just what the panel
  // shows.
  EXPECT_EQ(item("r")->description, std::nullopt) << "rolled back";

  // The refresh fetches the tree again. The selection is held by id, so the details must pick up
  // the item that now carries the id r.
  tree["allItems"][0]["name"] = "Roofing (revised)";
  (void)container_.refresh(assessmentLineItemsProvider("a1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return text("line_item_details_title") == "Roofing (revised)"; }));
  EXPECT_EQ(tab_->selectedId(), "r");
}

TEST_F(LineItemsTabTest, AReadOnlyTabSavesNothing) {
  showList({.readOnly = true});
  tab_->showDetails(item("r"));
  settle();
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(panel()->inputs().readOnly);
  // With no update callback the panel has no way to save, whatever its fields do.
  EXPECT_FALSE(static_cast<bool>(panel()->inputs().onLineItemUpdate));
}

TEST_F(LineItemsTabTest, NarrowItShowsTheCompactBarAndTheSearchRowAndOpensTheDetailsFullScreen) {
  // 700 lies below the 768 from which the tab counts as wide.
  showList({.onAddLineItem = [] {}, .taxRate = 0.15}, 700);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_total_bar") != nullptr; }));
  // The wide header still exists in the narrow layout and is merely hidden, so visibility is
  // checked and not absence.
  EXPECT_FALSE(find("line_items_tab_header")->is_visible());
  auto* bar = test::findWidgetAs<LineItemTotalBar>(*window_, "line_items_tab_total_bar");
  EXPECT_EQ(bar->inputs().itemCount, 4);
  EXPECT_EQ(bar->inputs().total, 1500);
  EXPECT_EQ(bar->inputs().taxName, "GST");
  // Taken from the tree's totalCostBeforeMargin. Summing the roots would give 1000, as External
  // has no such cost.
  EXPECT_EQ(bar->inputs().beforeMarginTotal, 1250);
  EXPECT_EQ(bar->inputs().style, LineItemTotalBarStyle::compact);
  ASSERT_NE(find("line_items_tab_narrow_search"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_narrow_add")->get_tooltip_text(), "Add Item");
  EXPECT_TRUE(test::saveScreenshot(*window_, "line_items_tab_700"));

  // The same call that splits the wide tab opens a dialog here, and the selection is kept for as
  // long as the dialog stands.
  tab_->showDetails(item("b"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("item_details_dialog") != nullptr; }));
  EXPECT_EQ(text("item_details_dialog_title"), "Line Item");
  EXPECT_EQ(tab_->selectedId(), "b");
  EXPECT_EQ(find("line_items_tab_split"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "line_items_tab_details_700"));
  // This path leads to b, the item the open dialog shows.
  tree["allItems"][1]["childLineItems"][0]["name"] = "Box gutter, 150 mm";
  (void)container_.refresh(assessmentLineItemsProvider("a1"));
  EXPECT_TRUE(test::runLoopUntil([this] { return text("line_item_details_title") == "Box gutter, 150 mm"; }))
      << "the dialog follows the tree";
  test::findWidgetAs<Gtk::Button>(*window_, "item_details_dialog_close")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("item_details_dialog") == nullptr; }));
  settle();
  // Were the id kept, the next tap on b would count as a second tap and close instead of open.
  EXPECT_EQ(tab_->selectedId(), std::nullopt) << "cleared when the dialog closed";
}

TEST_F(LineItemsTabTest, NarrowTableModeHidesTheBarOnlyOnAWritableTab) {
  struct Case {
    bool readOnly;
    bool table;
    bool showPreMargin;
    bool bar;
    std::optional<double> beforeMargin;
  };
  // The fields are read-only, table, pre-margin shown, bar expected and figure expected. The
  // second and third rows differ in read-only alone: the writable tab loses the bar to the table,
  // the read-only one keeps it.
  for (const Case& c : {Case{false, false, true, true, 1250.0}, Case{false, true, true, false, std::nullopt},
                        Case{true, true, true, true, 1250.0}, Case{false, false, false, true, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << "readOnly " << c.readOnly << " table " << c.table << " pre " << c.showPreMargin);
    // The container outlives each pass, so both preferences are set every time, before the tab is
    // built; otherwise a case would inherit them from the one before.
    container_.notifier(lineItemDisplayModeProvider)
        .set(c.table ? LineItemDisplayMode::table : LineItemDisplayMode::cards);
    container_.notifier(lineItemShowPreMarginCostProvider).set(c.showPreMargin);
    showList({.readOnly = c.readOnly}, 700);
    // The search row appears in all four cases, which makes it the thing to wait for; a bar that
    // should be absent cannot be waited on.
    ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_narrow_search") != nullptr; }));
    auto* bar = test::findWidgetAs<LineItemTotalBar>(*window_, "line_items_tab_total_bar");
    EXPECT_EQ(bar != nullptr, c.bar);
    if (bar) {
      EXPECT_EQ(bar->inputs().beforeMarginTotal, c.beforeMargin);
    }
  }
}

TEST_F(LineItemsTabTest, TheRulerOfAMeasuredItemJumpsToItsMeasurement) {
  // Must precede showList, which loads the tree.
  tree["allItems"][0]["measurementRefs"] = Json::parse(
      R"([{"annotationId":"an-1","label":"Roof plane","value":120,"unit":"m2","fileId":"f1","pageNumber":2}])");
  std::vector<std::pair<std::string, std::set<std::string>>> jumps;
  // Keeps the annotation id of the reference and the set of ids passed with it, so that both
  // arguments can be compared.
  showList({.onJumpToMeasurement = [&jumps](const MeasurementRef& reference, const std::set<std::string>& ids) {
    jumps.emplace_back(reference.annotationId, ids);
  }});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_ruler_r") != nullptr; }));
  // The ruler does not jump by itself: it opens a dialog of the item's measurements, and the row's
  // show button makes the jump.
  test::findWidgetAs<Gtk::Button>(*window_, "line_item_ruler_r")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_measurement_links_dialog_row_0_show") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_item_measurement_links_dialog_row_0_show")->clicked();
  settle();
  ASSERT_EQ(jumps.size(), 1U);
  EXPECT_EQ(jumps[0].first, "an-1");
  EXPECT_EQ(jumps[0].second, std::set<std::string>{"an-1"});
}

TEST_F(LineItemsTabTest, WithoutAJumpThereIsNoRuler) {
  // The item is measured here as well, so what removes the ruler is the missing jump callback.
  tree["allItems"][0]["measurementRefs"] = Json::parse(R"([{"annotationId":"an-1","fileId":"f1","pageNumber":2}])");
  showList();
  EXPECT_EQ(find("line_item_ruler_r"), nullptr);
}

TEST_F(LineItemsTabTest, AFailedTreeSaysSoWithTheError) {
  // The refusal has to be in place before the tab is shown, because showing it loads the tree.
  backend_.respond("GET", test::kTreePath, 403, R"({"message":"Not yours"})");
  show({});
  ASSERT_TRUE(waitWithTimePassing([this] { return find("line_items_tab_error") != nullptr; }));
  EXPECT_EQ(text("line_items_tab_error_title"), "Failed to load line items");
}

TEST_F(LineItemsTabTest, ASaveThatAnswersAfterTheTabWentShowsNothing) {
  test::FakeHold hold;
  // The answer is withheld until the hold is released. The handler keeps its own copy, which works
  // because the copies share their state.
  backend_.on("PUT", kBatchEditPath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 400, .body = R"({"message":"late"})", .hold = hold};
  });
  showList();
  tab_->showDetails(item("r"));
  settle();
  panel()->inputs().onLineItemUpdate(Json{{"description", "x"}});
  // Makes sure that the save has reached the backend and waits there before the tab is removed.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // Removes the tab alone. The window and its toast host stay, so a late toast would be seen.
  discardChild(*dynamic_cast<Gtk::Overlay*>(tab_->get_parent()), *tab_);
  // The tab no longer exists, so the pointer must not be used again.
  tab_ = nullptr;
  settle();
  // The refusal arrives now, with no tab left to report it. Whatever handles it must not touch the
  // destroyed widget.
  hold.release();
  settle();
  EXPECT_TRUE(test::toastTexts(*window_).empty());
}

TEST_F(LineItemsTabTest, ATabClosedWithAnEditedCellAndAPatchQueuedBehindARunningSaveSendsEachOnceAndShowsNothing) {
  test::FakeHold hold;
  // A successful answer that echoes the items it was sent, again withheld until the release.
  backend_.on("PUT", kBatchEditPath, [hold](const test::FakeRequest& request) {
    return test::FakeResponse{.body = Json{{"items", Json::parse(request.body)["items"]}}.dump(), .hold = hold};
  });
  // Set before the tab is shown so that it builds the table instead of the cards.
  container_.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  showList();
  auto* table = dynamic_cast<LineItemTable*>(find("line_item_table"));
  ASSERT_NE(table, nullptr);
  // Opens a cell and types into it without committing, so the caller decides whether the edit is
  // committed or left open.
  const auto edit = [&](LineItemTableField field, const std::string& text) {
    (void)table->state().activateCell(item("r"), field);
    ASSERT_TRUE(table->state().editor());
    table->state().previewText(text);
  };
  edit(LineItemTableField::quantity, "3");
  ASSERT_TRUE(table->state().commitActive());
  // The quantity save is now under way and held, so the next commit has to queue behind it.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // Committed while the first save is running, this becomes the waiting patch.
  edit(LineItemTableField::unitPrice, "12");
  ASSERT_TRUE(table->state().commitActive());
  // Never committed: closing the tab with this cell open must still save the text.
  edit(LineItemTableField::name, "Roof");
  // The tab goes with a save running, a patch behind it and a cell still open.
  discardChild(*dynamic_cast<Gtk::Overlay*>(tab_->get_parent()), *tab_);
  tab_ = nullptr;
  settle();
  // Lets the first save finish; the waiting changes may follow only after that.
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return requestsTo("PUT", kBatchEditPath) == 2U; }));
  settle();
  // Counted again after settling, so that a third request would be noticed.
  EXPECT_EQ(requestsTo("PUT", kBatchEditPath), 2U);
  // The waiting price and the open name travel together in the second request, and the quantity
  // already sent is not repeated. Since this looks at the last request of any kind, nothing else
  // may be sent after it.
  EXPECT_EQ(Json::parse(backend_.requests().back().body).dump(),
            R"({"items":[{"uid":"r","unitPrice":12.0,"name":"Roof"}]})");
  // The saves outlive the tab but stay silent.
  EXPECT_TRUE(test::toastTexts(*window_).empty());
}

}  // namespace
}  // namespace tessarel::line_items_tab_test
