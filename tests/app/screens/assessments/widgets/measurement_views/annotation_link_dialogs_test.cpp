/*
 * Drives two dialogs in a real window against a fake backend: one links an annotation to line
 * items, the other lists the measurements linked to one item. Each test opens a dialog as a
 * future, clicks its widgets by name and runs the main loop until the future completes. The
 * outcome is then read from the recorded requests, the toasts, the line-items version and the
 * count of onChanged calls. The second fixture builds on the first and swaps in a tree with one
 * item and three links. Held replies let a test look at the state while a request is still
 * running.
 */
#include "app/screens/assessments/widgets/measurement_views/line_item_measurement_links_dialog.h"
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/screens/assessments/widgets/measurement_views/measurement_links_window_test_fixture.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;

using test::lineItem;
using test::toastTexts;
using LinkAnnotationDialogTest = test::MeasurementLinksWindowTest;

// Annotation 0x9 is linked to both a parent and its child, and the chips follow the tree order.
// Cancelling must leave no trace: no link request, no onChanged call and no toast.
TEST_F(LinkAnnotationDialogTest, AParentAndItsChildShowAsChipsParentFirstAndTheSearchLowerCases) {
  platform::Future<void> flow = open();
  ASSERT_TRUE(dialogShown());
  ASSERT_TRUE(find<Gtk::Label>("link_annotation_dialog_linked_caption"));
  EXPECT_EQ(find<Gtk::Label>("link_annotation_dialog_chip_0_label")->get_text(), "Roof");
  EXPECT_EQ(find<Gtk::Label>("link_annotation_dialog_chip_1_label")->get_text(), "Roof sheeting");
  auto* chip = find<DecoratedBox>("link_annotation_dialog_chip_0");
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->decoration().color, ThemeStyleProvider::currentTheme().chipTheme.backgroundColor);
  EXPECT_EQ(chip->decoration().radius, ThemeStyleProvider::currentTheme().chipTheme.shape);
  ASSERT_TRUE(find<Gtk::Label>("link_annotation_dialog_row_0_title"));
  EXPECT_EQ(find<Gtk::Label>("link_annotation_dialog_row_0_title")->get_text(), "Roof");
  EXPECT_EQ(find<Gtk::Label>("link_annotation_dialog_row_2_title")->get_text(), "Gutters");
  EXPECT_TRUE(find<Gtk::Widget>("link_annotation_dialog_row_0_linked"));
  test::saveScreenshot(*window_, "link_annotation_dialog");

  auto* search = find<Gtk::Entry>("link_annotation_dialog_search");
  // Changing an entry's text emits its signal at once, so the rows can be checked without running
  // the loop.
  search->set_text("ROOF");
  EXPECT_EQ(find<Gtk::Label>("link_annotation_dialog_row_1_title")->get_text(), "Roof sheeting");
  EXPECT_FALSE(find<Gtk::Widget>("link_annotation_dialog_row_2"));
  // The query is lower-cased but not trimmed: no title contains a space followed by "roof", so
  // even the first row goes.
  search->set_text(" roof");
  EXPECT_FALSE(find<Gtk::Widget>("link_annotation_dialog_row_0"));

  find<Gtk::Button>("link_annotation_dialog_cancel")->clicked();
  test::runUntilComplete(flow);
  EXPECT_TRUE(linkCalls().empty());
  EXPECT_EQ(changedCalls, 0);
  EXPECT_TRUE(toastTexts(*window_).empty());
}

TEST_F(LinkAnnotationDialogTest, PickingARowLinksReloadsTheTreeRaisesTheVersionAndAwaitsOnChanged) {
  const int version = container_.read(lineItemsVersionProvider);
  // The tree stays loaded while a view shows it, as a line-item list would.
  using Tree = platform::AsyncValue<LineItemsGroupedData>;
  // The subscription has to stay in scope until the end of the test, or nothing would be left
  // watching the tree and the reload checked below might not happen.
  const platform::ProviderSubscription watching =
      container_.listen(assessmentLineItemsProvider("a1"), [](const Tree*, const Tree&) {});
  platform::Future<void> flow = open();
  ASSERT_TRUE(dialogShown());
  // Counted once the dialog is up, so that the requests made to open it do not pass for the
  // reload.
  const std::size_t treeFetches = backend_.requests().size();
  tapRow(*find<Gtk::EventBox>("link_annotation_dialog_row_2"));
  test::runUntilComplete(flow);
  EXPECT_EQ(linkCalls(), std::vector<std::string>{"POST /go-api/line-items/G/annotations/0x9"});
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Annotation linked to line item"});
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version + 1);
  EXPECT_EQ(changedCalls, 1);
  // The link POST accounts for one request beyond treeFetches, so it takes a second one to show
  // that the tree was fetched again.
  EXPECT_TRUE(test::runLoopUntil([&] { return backend_.requests().size() > treeFetches + 1; }, 5s))
      << "the tree is fetched again";
}

TEST_F(LinkAnnotationDialogTest, AChipUnlinksAndAFailureIsShown) {
  platform::Future<void> flow = open();
  ASSERT_TRUE(dialogShown());
  // Chip 1 is the child, so the DELETE goes to S and leaves the parent's link alone.
  find<Gtk::Button>("link_annotation_dialog_chip_1_remove")->clicked();
  test::runUntilComplete(flow);
  EXPECT_EQ(linkCalls(), std::vector<std::string>{"DELETE /go-api/line-items/S/annotations/0x9"});
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Annotation unlinked"});

  // The flag is set between the two flows, so the first unlink succeeds and only the second is
  // refused.
  failLink = true;
  platform::Future<void> again = open();
  ASSERT_TRUE(test::runLoopUntil([this] { return find<Gtk::Widget>("link_annotation_dialog_chip_0_remove"); }, 5s));
  find<Gtk::Button>("link_annotation_dialog_chip_0_remove")->clicked();
  test::runUntilComplete(again);
  const std::vector<std::string> toasts = toastTexts(*window_);
  // The toast of the first unlink may still be on screen, so the failures are counted by their
  // prefix instead of comparing the whole list.
  EXPECT_EQ(std::count_if(toasts.begin(), toasts.end(),
                          [](const std::string& text) { return text.starts_with("Link operation failed: "); }),
            1);
  // Still 1 from the first unlink: a failed request does not call onChanged.
  EXPECT_EQ(changedCalls, 1);
}

// The flow completes by itself here, with no button clicked, because the load fails before there
// is a dialog to show.
TEST_F(LinkAnnotationDialogTest, ATreeThatCannotBeLoadedShowsNoDialog) {
  failTree = true;
  test::runUntilComplete(open());
  EXPECT_FALSE(find<Gtk::Widget>("link_annotation_dialog"));
  const std::vector<std::string> toasts = toastTexts(*window_);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_TRUE(toasts[0].starts_with("Failed to load line items: ")) << toasts[0];
}

TEST_F(LinkAnnotationDialogTest, AViewGoneWhileTheLinkRunsGetsNoToastNoReloadAndNoOnChanged) {
  test::FakeHold hold;
  // Holds the reply to the POST, which opens a gap between sending the link and learning its
  // result. The window is destroyed in that gap.
  backend_.onPrefix("POST", "/go-api/line-items/",
                    [hold](const FakeRequest&) { return FakeResponse{.body = R"({"linked":true})", .hold = hold}; });
  const int version = container_.read(lineItemsVersionProvider);
  platform::Future<void> flow = open();
  ASSERT_TRUE(dialogShown());
  tapRow(*find<Gtk::EventBox>("link_annotation_dialog_row_2"));
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, 5s));
  window_.reset();
  // Taken after the window is gone and before the release, so any request counted later can only
  // come from the code that resumes.
  const std::size_t requests = backend_.requests().size();
  hold.release();
  test::runUntilComplete(flow);
  // The predicate is never true, so the loop runs for the full 100 ms and gives late callbacks
  // time to do harm before the checks.
  test::runLoopUntil([] { return false; }, 100ms);
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version);
  EXPECT_EQ(changedCalls, 0);
  EXPECT_EQ(backend_.requests().size(), requests);
}

// Takes the fields by value, so the id is added to a copy and the caller's object stays as it was.
Json refJson(const std::string& annotationId, Json fields) {
  fields["annotationId"] = annotationId;
  return fields;
}

// The roof item's links: a drawn line on page 3, an agent length on a photo and a mark on a drawing.
class LineItemMeasurementLinksDialogTest : public LinkAnnotationDialogTest {
 protected:
  void SetUp() override {
    LinkAnnotationDialogTest::SetUp();
    // A skip inside the base SetUp only returns from that function, so this one has to stop by
    // itself before it uses members that may not be set up.
    if (IsSkipped()) return;
    Json roof = lineItem("R", "Roof");
    roof["measurementRefs"] =
        Json::array({refJson("0x1", {{"label", "Ridge"},
                                     {"source", "drawing_tool"},
                                     {"pageNumber", 3},
                                     {"pageId", "p3"},
                                     {"fileId", "f1"},
                                     {"value", 12},
                                     {"unit", "m"}}),
                     refJson("0x2", {{"source", "ai_agent"}, {"imageId", "img1"}, {"value", 4.5}}),
                     refJson("0x3", {{"label", "Hip"}, {"pageId", "p3"}, {"fileId", "f1"}})});
    // Replaced before anything listens, so the first fetch already returns the roof with its three
    // links. The item below is parsed from the same JSON and therefore agrees with the tree.
    tree = Json{{"allItems", Json::array({roof})}};
    item = std::make_shared<LineItem>(LineItem::fromJson(roof));
    watching = container_.listen(assessmentLineItemsProvider("a1"), [](const Tree*, const Tree&) {});
    // Waits for the loaded tree, so that each test starts from a known state and a later change
    // can only come from a reload.
    ASSERT_TRUE(
        test::runLoopUntil([this] { return container_.read(assessmentLineItemsProvider("a1")).hasValue(); }, 5s));
  }
  void TearDown() override {
    // Ends the subscription before the base TearDown runs, while the container it listens to is
    // still in use.
    watching = {};
    LinkAnnotationDialogTest::TearDown();
  }

  // Returns once the dialog is visible or after 5 seconds. The future completes when the dialog
  // closes, so a test clicks close or show before it waits for it. Leaving out onShow leaves the
  // rows without a show button.
  platform::Future<void> openLinks(ShowOnDrawing onShow = {}) {
    platform::Future<void> shown =
        showLineItemMeasurementLinksDialog("a1", *context_, *item, std::move(onShow), container_);
    test::runLoopUntil([this] { return find<Gtk::Widget>("line_item_measurement_links_dialog") != nullptr; }, 5s);
    return shown;
  }
  // Gives a marker instead of dereferencing null, so it can be polled while rows are being rebuilt
  // and a missing label shows up as a readable mismatch.
  std::string text(const std::string& name) {
    auto* label = find<Gtk::Label>("line_item_measurement_links_dialog_" + name);
    return label ? std::string(label->get_text()) : "<none>";
  }

  using Tree = platform::AsyncValue<LineItemsGroupedData>;
  std::shared_ptr<LineItem> item;
  platform::ProviderSubscription watching;
};

// Each row lacks something different. Row 1 has no label and falls back to its annotation id, and
// its value has no unit, so it reads 4.5 alone. Row 2 has a page id but neither a page number nor
// a value, so just the word Drawing is left.
TEST_F(LineItemMeasurementLinksDialogTest, EachRowShowsItsTitleSourceLocationAndValue) {
  platform::Future<void> shown = openLinks([](const MeasurementRef&, const std::set<std::string>&) {});
  EXPECT_EQ(text("title"), "Measurements \u2014 Roof");
  EXPECT_EQ(text("row_0_title"), "Ridge");
  EXPECT_EQ(text("row_0_badge"), "Drawn");
  EXPECT_EQ(text("row_0_subtitle"), "Page 3 \u2014 12.0 m");
  EXPECT_EQ(text("row_1_title"), "0x2");
  EXPECT_EQ(text("row_1_badge"), "Agent");
  EXPECT_EQ(text("row_1_subtitle"), "Photo \u2014 4.5");
  EXPECT_EQ(text("row_2_subtitle"), "Drawing") << "a page without its number";
  EXPECT_TRUE(find<Gtk::Button>("line_item_measurement_links_dialog_row_0_show"));
  test::saveScreenshot(*window_, "line_item_measurement_links_dialog");
  find<Gtk::Button>("line_item_measurement_links_dialog_close")->clicked();
  test::runUntilComplete(shown);
}

TEST_F(LineItemMeasurementLinksDialogTest, ShowOnDrawingClosesFirstAndHandsOverTheAnnotationsOnThatPage) {
  std::set<std::string> handed;
  platform::Future<void> shown = openLinks([&](const MeasurementRef& ref, const std::set<std::string>& ids) {
    handed = ids;
    EXPECT_EQ(ref.annotationId, "0x1");
  });
  EXPECT_FALSE(find<Gtk::Button>("line_item_measurement_links_dialog_row_0_show") == nullptr);
  find<Gtk::Button>("line_item_measurement_links_dialog_row_0_show")->clicked();
  test::runUntilComplete(shown);
  // The wait allows for a dialog widget that leaves the window a little after its future
  // completes.
  test::runLoopUntil([this] { return find<Gtk::Widget>("line_item_measurement_links_dialog") == nullptr; }, 5s);
  EXPECT_FALSE(find<Gtk::Widget>("line_item_measurement_links_dialog"));
  // 0x1 and 0x3 share page p3 of file f1. 0x2 belongs to a photo and must not be handed over.
  EXPECT_EQ(handed, (std::set<std::string>{"0x1", "0x3"}));
}

TEST_F(LineItemMeasurementLinksDialogTest, UnlinkDisablesEveryRowMeanwhileAndTheReloadRemovesTheRow) {
  test::FakeHold hold;
  // Held so that the buttons can be checked while the unlink is under way. One running request
  // must block the other rows too, not just its own.
  backend_.onPrefix("DELETE", "/go-api/line-items/",
                    [hold](const FakeRequest&) { return FakeResponse{.body = R"({"linked":false})", .hold = hold}; });
  platform::Future<void> shown = openLinks();
  EXPECT_FALSE(find<Gtk::Button>("line_item_measurement_links_dialog_row_0_show")) << "no handler, no button";
  find<Gtk::Button>("line_item_measurement_links_dialog_row_1_unlink")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, 5s));
  for (const char* name : {"row_0_unlink", "row_1_unlink", "row_2_unlink"}) {
    EXPECT_FALSE(find<Gtk::Button>(std::string("line_item_measurement_links_dialog_") + name)->get_sensitive()) << name;
  }
  // Removes 0x2 from the served tree while the DELETE is held, so the reload that follows the
  // reply returns two links. The third row then moves up and row 1 changes from 0x2 to Hip.
  tree["allItems"][0]["measurementRefs"].erase(1);
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return text("row_1_title") == "Hip"; }, 5s));
  EXPECT_EQ(linkCalls(), std::vector<std::string>{"DELETE /go-api/line-items/R/annotations/0x2"});
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Annotation unlinked"});
  EXPECT_TRUE(find<Gtk::Button>("line_item_measurement_links_dialog_row_0_unlink")->get_sensitive());
  find<Gtk::Button>("line_item_measurement_links_dialog_close")->clicked();
  test::runUntilComplete(shown);
}

TEST_F(LineItemMeasurementLinksDialogTest, AFailedUnlinkIsShownAndAnItemGoneFromTheTreeShowsNoLinks) {
  failLink = true;
  platform::Future<void> shown = openLinks();
  find<Gtk::Button>("line_item_measurement_links_dialog_row_0_unlink")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return !toastTexts(*window_).empty(); }, 5s));
  EXPECT_TRUE(toastTexts(*window_)[0].starts_with("Unlink failed: ")) << toastTexts(*window_)[0];
  // A failed unlink leaves the row in place and its button usable, so the user can try again.
  EXPECT_TRUE(find<Gtk::Button>("line_item_measurement_links_dialog_row_0_unlink")->get_sensitive());

  tree = Json{{"allItems", Json::array()}};
  // The item was handed to the dialog with three links, but the dialog follows the tree: once the
  // reload no longer contains R, the empty text replaces the rows.
  notifyLineItemsChanged(container_, {.assessmentId = "a1"});
  ASSERT_TRUE(test::runLoopUntil([this] { return text("empty") == "No measurement links"; }, 5s));
  find<Gtk::Button>("line_item_measurement_links_dialog_close")->clicked();
  test::runUntilComplete(shown);
}

}  // namespace
}  // namespace tessarel
