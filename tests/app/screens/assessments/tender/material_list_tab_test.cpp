// The tender's material list tab in a real window over the assessment's line-item tree on the fake backend.

#include "app/screens/assessments/tender/material_list_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "shared/src/models/assessment_file.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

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

class MaterialListTabTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { window_.reset(); }

  void show(int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    tab_ = Gtk::make_managed<MaterialListTab>(container_, "a1");
    window_->add(*tab_);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  HierarchicalLineItemsList* list() {
    return dynamic_cast<HierarchicalLineItemsList*>(find("hierarchical_line_items_list"));
  }

  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  MaterialListTab* tab_ = nullptr;
};

TEST_F(MaterialListTabTest, ItCountsEveryProductAndSearchesAfterThePause) {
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
  EXPECT_TRUE(list()->rowIndexOf("product:PB13").has_value()) << "spaces alone filter nothing";
  EXPECT_TRUE(test::saveScreenshot(*window_, "material_list_1280"));
}

TEST_F(MaterialListTabTest, TheExportButtonFollowsTheWindowWidth) {
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; }));
  auto* button = test::findWidgetAs<Gtk::Button>(*window_, "export_button");
  EXPECT_EQ(button->get_label(), "") << "the icon alone under 768";
  EXPECT_TRUE(test::saveScreenshot(*window_, "material_list_767"));
}

TEST_F(MaterialListTabTest, AFailedTreeSaysSoWithTheError) {
  backend_.respond("GET", test::kTreePath, 403, R"({"message":"Not yours"})");
  show();
  ASSERT_TRUE(waitWithTimePassing([this] { return find("material_list_tab_error") != nullptr; }));
  EXPECT_EQ(text("material_list_tab_error_title"), "Failed to load material list");
}

TEST_F(MaterialListTabTest, ClosedWhileTheTreeLoadsItShowsAndSendsNothingMore) {
  test::FakeHold hold;
  backend_.on("GET", test::kTreePath, [&hold, this](const test::FakeRequest&) {
    return test::FakeResponse{.body = tree.dump(), .hold = hold};
  });
  show();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  EXPECT_NE(find("material_list_tab_loading"), nullptr);
  window_.reset();
  const std::size_t sent = backend_.requests().size();
  hold.release();
  settle();
  clock_.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(backend_.requests().size(), sent);
}

}  // namespace
}  // namespace tessarel
