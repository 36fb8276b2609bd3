// The tender's material list tab in a real window over the assessment's line-item tree on the fake backend.

#include "app/screens/assessments/tender/material_list_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/widgets/layouts/split_view.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/screens/assessments/tender/tender_toasts.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::material_list_tab_test {
namespace {

// Six items in all, three parents and three purchases, which make two products: b1 and b2 share
// PB13. The paint c1 carries no product id, so its row id comes from name and brand:
// "product:ceiling white|huecraft".
constexpr const char* kPricedTree = R"({"allItems":[
  {"id":"walls","name":"Internal walls","childLineItems":[
    {"id":"b1","name":"Plasterboard 13mm","lineItemType":"PRODUCT","unitPrice":10.0,"quantity":4,
     "customFieldValues":"{\"product_id\":\"PB13\",\"supplier\":\"Northside Supply\"}"}]},
  {"id":"ceilings","name":"Ceilings","childLineItems":[
    {"id":"b2","name":"Plasterboard 13mm","lineItemType":"PRODUCT","unitPrice":12.0,"quantity":3,
     "customFieldValues":"{\"product_id\":\"PB13\",\"supplier\":\"Northside Supply\"}"}]},
  {"id":"paint","name":"Painting","childLineItems":[
    {"id":"c1","name":"Ceiling white","brand":"Huecraft","lineItemType":"PRODUCT","unitPrice":40,"quantity":2}]}],
  "totalCount":6})";

constexpr const char* kMaterialListTabBatchEditPath = "/go-api/line-items/batch-edit";

// Opens the tab in a window of a chosen width and finds its widgets by name. The widgets are
// managed by their containers, so window_ owns the whole tree, and tab_ may be used only while
// that window exists.
class MaterialListTabTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Closes the window while the fixture's backend, clock and container still exist, since the tab
  // was built on that container.
  void TearDown() override { window_.reset(); }

  // The width decides between the wide and the compact layout, so tests pass 767 to get the
  // compact one. The function returns void because ASSERT_TRUE needs that; a failure there leaves
  // show() but not the calling test.
  void show(int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // The overlay hosts the toasts, which is why toasted() can look for them inside window_.
    installToastHost(*overlay);
    tab_ = Gtk::make_managed<MaterialListTab>(container_, "a1");
    overlay->add(*tab_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // A missing label gives "(none)" rather than an empty text, so it can't be mistaken for a label
  // that is there but blank.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  // False once the window is closed, so it can be asked at any time.
  [[nodiscard]] bool toasted(const std::string& wanted) { return window_ && test::tenderToastShown(*window_, wanted); }
  // Counts exact matches of method and path, so a request to a longer path is not included.
  std::size_t sentTo(const std::string& method, const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.method == method && request.path == path ? 1 : 0;
    return count;
  }
  // Looked up afresh on each call, because opening or closing the details lays the list out again
  // and a kept pointer could go stale. Gives nullptr while the list is not shown.
  HierarchicalLineItemsList* list() {
    return dynamic_cast<HierarchicalLineItemsList*>(find("hierarchical_line_items_list"));
  }

  // Initialised while the fixture is constructed, so ensureGtk() has run before SetUp() and before
  // show() creates a window.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  MaterialListTab* tab_ = nullptr;
};

TEST_F(MaterialListTabTest, ItCountsEveryProductAndSearchesAfterThePause) {
  // Set before show(), so that the tab loads this tree and not the one the fixture starts with.
  tree = Json::parse(kPricedTree);
  show();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return list() != nullptr && text("material_list_tab_count") == "2 products"; }));
  EXPECT_EQ(text("material_list_tab_title"), "Material List");
  EXPECT_TRUE(list()->rowIndexOf("product:PB13").has_value());
  EXPECT_TRUE(list()->rowIndexOf("product:ceiling white|huecraft").has_value());

  auto* search = test::findWidgetAs<Gtk::Entry>(*window_, "material_list_tab_search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->get_placeholder_text(), "Search...");
  search->set_text("paint");
  // The search waits 300 ms after the text changes. At 299 ms the query is still empty, and one
  // more millisecond applies it.
  clock_.advance(std::chrono::milliseconds(299));
  settle();
  EXPECT_EQ(tab_->query(), "");
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(tab_->query(), "paint");
  EXPECT_FALSE(list()->rowIndexOf("product:PB13").has_value());
  EXPECT_TRUE(list()->rowIndexOf("product:ceiling white|huecraft").has_value()) << "found by its parent's name";
  EXPECT_EQ(text("material_list_tab_count"), "2 products") << "the count ignores the search";

  search->set_text("   ");
  clock_.advance(std::chrono::milliseconds(300));
  settle();
  // The board was hidden by "paint", so its return shows that the blank query was applied and
  // lifted the filter.
  EXPECT_TRUE(list()->rowIndexOf("product:PB13").has_value()) << "spaces alone filter nothing";
  EXPECT_TRUE(test::saveScreenshot(*window_, "material_list_1280"));
}

TEST_F(MaterialListTabTest, TheExportButtonFollowsTheWindowWidth) {
  // One pixel under the limit of 768, the widest window that still gets the compact button.
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; }));
  auto* button = test::findWidgetAs<Gtk::Button>(*window_, "export_button");
  EXPECT_EQ(button->get_label(), "") << "the icon alone under 768";
  EXPECT_TRUE(test::saveScreenshot(*window_, "material_list_767"));
}

TEST_F(MaterialListTabTest, AFailedTreeSaysSoWithTheError) {
  // The refusal is registered before show(), because the tab asks for the tree as it opens.
  backend_.respond("GET", test::kTreePath, 403, R"({"message":"Not yours"})");
  show();
  ASSERT_TRUE(waitWithTimePassing([this] { return find("material_list_tab_error") != nullptr; }));
  EXPECT_EQ(text("material_list_tab_error_title"), "Failed to load material list");
}

TEST_F(MaterialListTabTest, ClosedWhileTheTreeLoadsItShowsAndSendsNothingMore) {
  test::FakeHold hold;
  // The reply is kept back until hold.release(), which keeps the tab in its loading state. The
  // handler refers to hold, so hold has to live as long as requests can arrive.
  backend_.on("GET", test::kTreePath, [&hold, this](const test::FakeRequest&) {
    return test::FakeResponse{.body = tree.dump(), .hold = hold};
  });
  show();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  EXPECT_NE(find("material_list_tab_loading"), nullptr);
  window_.reset();
  // Counted after the window closes and before the reply is let go, so a request set off by the
  // late reply would raise the number.
  const std::size_t sent = backend_.requests().size();
  hold.release();
  settle();
  // Moving the clock on by a second also gives delayed work a chance to run before the final
  // count.
  clock_.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(backend_.requests().size(), sent);
}

TEST_F(MaterialListTabTest, OnAWideBodyATapOpensTheDetailsBesideTheListAndASecondClosesThem) {
  tree = Json::parse(kPricedTree);
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return list() != nullptr; }));
  // The two shares add up to 1 and the minimums to 0.45, which leaves room to drag the divider.
  // The controller has its areas before the split is ever shown.
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[0].flex, 0.75);
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[0].minimum, 0.3);
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[1].flex, 0.25);
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[1].minimum, 0.15);
  tab_->showDetails("product:PB13");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("material_list_tab_split") != nullptr; }));
  EXPECT_NE(find("flexible_details_panel"), nullptr);
  EXPECT_EQ(list()->highlights(), std::set<std::string>{"product:PB13"});
  // The same row a second time clears the selection, the toggle that materialSelectionAfterTap()
  // describes, and the split goes with it.
  tab_->showDetails("product:PB13");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("material_list_tab_split") == nullptr; }));
  EXPECT_FALSE(tab_->selectedRowId().has_value());
  EXPECT_NE(list(), nullptr) << "the list stays";
}

TEST_F(MaterialListTabTest, OnACompactBodyTheDetailsOpenTheProductDialogAndClosingItClearsTheSelection) {
  tree = Json::parse(kPricedTree);
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return list() != nullptr; }));
  tab_->showDetails("product:PB13");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("product_dialog") != nullptr; }));
  EXPECT_EQ(text("product_dialog_title"), "Product");
  EXPECT_EQ(find("material_list_tab_split"), nullptr);
  // The selection stays for as long as the dialog is open; only closing the dialog clears it.
  EXPECT_EQ(tab_->selectedRowId(), "product:PB13");
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "product_dialog"));
  test::findWidgetAs<Gtk::Button>(*window_, "product_dialog_close")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("product_dialog") == nullptr; }));
  // The dialog can vanish before the tab has dealt with its closing, so pending work is run before
  // the selection is read.
  settle();
  EXPECT_FALSE(tab_->selectedRowId().has_value());
}

TEST_F(MaterialListTabTest, ARowTapOpensTheDetailsOnAWideBodyAndSelectsNothingOnACompactOne) {
  tree = Json::parse(kPricedTree);
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_row_product:PB13") != nullptr; }));
  settle();
  // A real click on the row, unlike the direct showDetails() calls in the tests above, so the
  // width rule for taps is covered too.
  test::clickAt(*find("line_item_row_product:PB13"));
  settle();
  EXPECT_EQ(find("product_dialog"), nullptr) << "only the details action opens the product";
  EXPECT_FALSE(tab_->selectedRowId().has_value());
  EXPECT_TRUE(list()->state().selectedIds().empty()) << "nor is the row ticked";

  // Closed first on purpose: show() would otherwise build the new window before the assignment to
  // window_ destroyed the old one.
  window_.reset();
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_row_product:PB13") != nullptr; }));
  settle();
  test::clickAt(*find("line_item_row_product:PB13"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("material_list_tab_split") != nullptr; }));
  EXPECT_EQ(tab_->selectedRowId(), "product:PB13");
  // The split lays the list out anew: the second tap goes to the row once it is on screen again.
  ASSERT_TRUE(test::runLoopUntil([this] {
    Gtk::Widget* row = find("line_item_row_product:PB13");
    return row != nullptr && row->get_mapped();
  }));
  settle();
  test::clickAt(*find("line_item_row_product:PB13"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("material_list_tab_split") == nullptr; })) << "a second closes";
}

TEST_F(MaterialListTabTest, AProductEditGoesToItsFirstPurchaseAndAFailureSaysSo) {
  tree = Json::parse(kPricedTree);
  watchTree();
  load();
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return list() != nullptr; }));
  backend_.respond("PUT", kMaterialListTabBatchEditPath, 500, R"({"message":"Down"})");
  // Carries nothing but the id, which is enough: the expected body holds that id and the changed
  // field alone.
  auto first = std::make_shared<LineItem>("b1");
  platform::Future<void> updating = tab_->persistPurchaseUpdate(first, Json{{"quantity", 5}});
  ASSERT_TRUE(waitWithTimePassing([&updating] { return updating.isReady(); }));
  // The failure is both shown as a toast and handed to the caller through the future.
  EXPECT_NE(updating.error(), nullptr);
  EXPECT_TRUE(toasted("Failed to update product: "));
  // The PUT has to be the last request, so a failed update has not triggered a reload by this
  // point. The bodies are compared as text, which makes the order of the keys count as well.
  EXPECT_EQ(Json::parse(backend_.requests().back().body).dump(), R"({"items":[{"uid":"b1","quantity":5}]})");
}

TEST_F(MaterialListTabTest, ClosedWhileItsPurchasesAreDeletedItShowsNothingAndTheTreeIsStillReloaded) {
  tree = Json::parse(kPricedTree);
  watchTree();
  load();
  test::FakeHold hold;
  // Both purchases behind the PB13 row get a held reply, so the window can be closed while the
  // deletes are under way.
  for (const char* id : {"b1", "b2"}) {
    backend_.on("DELETE", std::string("/go-api/line-items/") + id,
                [&hold](const test::FakeRequest&) { return test::FakeResponse{.body = "{}", .hold = hold}; });
  }
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return list() != nullptr; }));
  // Ticks the row through the list's state rather than by a click; this one row stands for both b1
  // and b2.
  list()->state().onCheckboxChanged("product:PB13", true);
  list()->bulkBar().actionsButton().clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return list()->bulkBar().menu() != nullptr; }));
  Gtk::Menu* menu = list()->bulkBar().menu();
  std::vector<std::string> entries;
  for (Gtk::Widget* child : menu->get_children()) entries.emplace_back(child->get_name());
  EXPECT_EQ(entries, std::vector<std::string>{"line_item_bulk_menu_delete"}) << "only Delete";
  // activate() runs the entry's handler without a pointer event, so the menu is closed separately
  // beforehand.
  menu->popdown();
  static_cast<Gtk::MenuItem*>(menu->get_children().front())->activate();
  Gtk::Button* confirm = nullptr;
  // Nothing is deleted until this button is clicked, and it appears only after the event loop has
  // run.
  ASSERT_TRUE(test::runLoopUntil([this, &confirm] {
    confirm = test::findWidgetAs<Gtk::Button>(*window_, "line_items_delete_confirmation_confirm");
    return confirm != nullptr;
  }));
  confirm->clicked();
  // Two replies held at once mean that the second delete was sent without waiting for the answer
  // to the first.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 2; }));
  // The order matters: the tab is gone before either delete is answered, so what follows can't
  // depend on its widgets.
  window_.reset();
  hold.release();
  // Counted from the deletes on: a load of the tree still on its way from the start cannot blur the count.
  const auto reloads = [this] {
    const auto& requests = backend_.requests();
    std::size_t count = 0;
    for (const auto& request : requests) {
      // Each delete restarts the count. The sequence GET, DELETE, DELETE, GET therefore gives 1,
      // not 2.
      if (request.method == "DELETE") count = 0;
      count += request.method == "GET" && request.path == test::kTreePath ? 1 : 0;
    }
    return count;
  };
  ASSERT_TRUE(test::runLoopUntil([&reloads] { return reloads() > 0; }));
  // The wait above ends at the first reload; running the remaining work lets a second one show up
  // in the count, which must stay at 1 for both deletes together.
  settle();
  EXPECT_EQ(sentTo("DELETE", "/go-api/line-items/b1"), 1U);
  EXPECT_EQ(sentTo("DELETE", "/go-api/line-items/b2"), 1U);
  EXPECT_EQ(reloads(), 1U) << "the purchases went whatever became of the tab";
}

}  // namespace
}  // namespace tessarel::material_list_tab_test
