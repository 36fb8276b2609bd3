// The tender's add and edit of line items against the fake backend, in a real window for their dialogs and toasts.

#include "app/screens/assessments/tender/tender_line_item_actions.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>

#include "app/services/providers/assessment_line_items.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::tender_line_item_actions_test {
namespace {

constexpr const char* kTenderLineItemActionsCreatePath = "/go-api/line-items";

// Each test starts with the tree of "a1" loaded and shown: one group "g" with the single child
// "b". A test that changes `tree` changes what later tree requests answer, not what is already on
// the screen.
class TenderLineItemActionsTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    tree = Json::parse(R"({"allItems":[{"id":"g","name":"External","childLineItems":[{"id":"b","name":"Gutter"}]}],
                           "totalCount":2})");
    // The handler reads createStatus when a request comes in, so a test can turn later creates
    // into refusals after SetUp has run. Bodies gather in `posted` until a test clears them.
    backend_.on("POST", kTenderLineItemActionsCreatePath, [this](const test::FakeRequest& request) {
      posted.push_back(Json::parse(request.body));
      return test::FakeResponse{
          .status = createStatus,
          .body = createStatus == 200 ? R"({"id":"new","name":"Flashing"})" : R"({"message":"No rights here"})"};
    });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    installToastHost(*overlay);
    screen_ = Gtk::make_managed<Gtk::Box>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    load();
    watchTree();
    // childIds() and the tests dereference treeData() without a null check, so SetUp may not end
    // before the provider has a value.
    ASSERT_TRUE(test::runLoopUntil([this] { return treeData() != nullptr; }));
  }
  // The managed overlay and screen_ go with the window, while the base fixture's container_ is
  // still alive.
  void TearDown() override { window_.reset(); }

  const LineItemsGroupedData* treeData() { return container_.read(assessmentLineItemsProvider("a1")).value(); }
  // Reads the children of the first group only; a child without an id shows as "-", so it still
  // counts in the size.
  std::vector<std::string> childIds() {
    std::vector<std::string> ids;
    for (const auto& child : treeData()->allItems[0]->childLineItems) ids.push_back(child->id.value_or("-"));
    return ids;
  }
  std::vector<std::string> toasts() { return test::toastTexts(*window_); }
  platform::CancellationToken token() { return platform::widgetScope(*screen_).token(); }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  LineItem flashing() {
    LineItem item{std::string()};
    // The constructor wants an id, so the empty one is reset: the item then has none at all, as
    // before the backend has named it.
    item.id.reset();
    item.name = "Flashing";
    item.quantity = 3;
    item.unitPrice = 40;
    return item;
  }

  // As a member initializer this runs during construction, so GTK is up before SetUp builds the
  // first widget.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* screen_ = nullptr;
  std::vector<Json> posted;
  unsigned createStatus = 200;
};

TEST_F(TenderLineItemActionsTest, AChildShowsUnderItsParentBeforeTheRefresh) {
  // Holds back the refresh so that the test can look at the tree between the create's answer and
  // the reload. The handler captures a copy of the hold, and release() on this one still frees the
  // response, because copies share their state.
  test::FakeHold slowRefresh;
  backend_.on("GET", test::kTreePath, [this, slowRefresh](const test::FakeRequest&) {
    return test::FakeResponse{.body = tree.dump(), .hold = slowRefresh};
  });
  const std::shared_ptr<LineItem> parent = treeData()->allItems[0];
  // What the backend answers once the item exists.
  tree["allItems"][0]["childLineItems"].push_back(Json{{"id", "new"}, {"name", "Flashing"}});
  const auto done = createTenderLineItem(*screen_, token(), container_, "a1", flashing(), parent);
  // The refresh cannot have answered yet, so the second child can only come from the create: its
  // id "new" is the one in the POST's answer, as flashing() has none.
  ASSERT_TRUE(test::runLoopUntil([this] { return childIds().size() == 2; }));
  EXPECT_EQ(childIds(), (std::vector<std::string>{"b", "new"}));
  EXPECT_TRUE(test::runLoopUntil([&slowRefresh] { return slowRefresh.held() == 1; }));
  EXPECT_FALSE(done.isReady()) << "the refresh is still held";
  ASSERT_EQ(posted.size(), 1U);
  // The assessment and the parent are sent as bare id references, not as whole records.
  EXPECT_EQ(posted[0]["assessment"], Json({{"id", "a1"}}));
  EXPECT_EQ(posted[0]["parentLineItem"], Json({{"id", "g"}}));
  EXPECT_EQ(posted[0]["name"], "Flashing");
  EXPECT_TRUE(toasts().empty()) << "not before the refresh";

  slowRefresh.release();
  test::runUntilComplete(done);
  EXPECT_EQ(toasts(), std::vector<std::string>{"Child line item added"});
  // Still two children and not "b", "new", "new": the refreshed tree, which holds "new" as well,
  // takes the place of the one patched locally.
  EXPECT_EQ(childIds(), (std::vector<std::string>{"b", "new"}));
}

TEST_F(TenderLineItemActionsTest, EachAddToastsItsOutcome) {
  struct Case {
    bool child;
    unsigned status;
    const char* toast;
  };
  // All four cases run in one window, so toasts of earlier rounds may still be up; the wait below
  // therefore looks for the expected text among those shown and does not compare the whole list.
  for (const Case& c :
       {Case{false, 200, "Line item added"}, Case{true, 200, "Child line item added"},
        Case{false, 403, "Failed to add line item: AuthorizationError: No rights here (code: FORBIDDEN)"},
        Case{true, 403, "Failed to add child line item: AuthorizationError: No rights here (code: FORBIDDEN)"}}) {
    SCOPED_TRACE(c.toast);
    createStatus = c.status;
    posted.clear();
    // Read again in each round, since an earlier successful add may have replaced the tree and its
    // items.
    const std::shared_ptr<LineItem> parent = c.child ? treeData()->allItems[0] : nullptr;
    test::runUntilComplete(createTenderLineItem(*screen_, token(), container_, "a1", flashing(), parent));
    ASSERT_TRUE(test::runLoopUntil([&] {
      const auto shown = toasts();
      return std::find(shown.begin(), shown.end(), c.toast) != shown.end();
    }));
    ASSERT_EQ(posted.size(), 1U);
    EXPECT_EQ(posted[0].contains("parentLineItem"), c.child);
  }
}

TEST_F(TenderLineItemActionsTest, TheAddDialogOpensOverTheScreen) {
  // The null parent asks for a top-level item. The dialog is found from window_, so it has to open
  // inside this window and not as a separate one.
  addTenderLineItem(*screen_, container_, "a1", "metric", nullptr);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_line_item_dialog") != nullptr; }));
}

TEST_F(TenderLineItemActionsTest, TheEditDialogSavesTheChangedFieldsThroughTheController) {
  backend_.on("PUT", "/go-api/line-items/batch-edit", [](const test::FakeRequest& request) {
    const Json body = Json::parse(request.body);
    // Echoes the first edited item back, so the answer agrees with the name typed in the dialog.
    return test::FakeResponse{.body = Json{{"items", Json::array({body["items"][0]})}}.dump()};
  });
  editTenderLineItem(*screen_, container_, "a1", "metric", treeData()->allItems[0]->childLineItems[0]);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("edit_line_item_dialog") != nullptr; }));
  test::findWidgetAs<Gtk::Entry>(*window_, "edit_line_item_name")->set_text("Box gutter");
  test::findWidgetAs<Gtk::Button>(*window_, "edit_line_item_save")->clicked();
  // The click only starts the save; the loop has to run until the request has reached the backend
  // before its body can be read.
  ASSERT_TRUE(test::runLoopUntil([this] { return requestsTo("PUT", "/go-api/line-items/batch-edit") == 1; }));
  const test::FakeRequest* sent = nullptr;
  for (const auto& request : backend_.requests()) {
    if (request.method == "PUT") sent = &request;
  }
  ASSERT_NE(sent, nullptr);
  EXPECT_NE(sent->body.find("Box gutter"), std::string::npos);
  EXPECT_EQ(treeData()->allItems[0]->childLineItems[0]->name, "Box gutter") << "shown at once";
}

}  // namespace
}  // namespace tessarel::tender_line_item_actions_test
