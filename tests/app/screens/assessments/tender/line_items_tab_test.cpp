// The tender's line items tab in a real window over the assessment's line-item tree on the fake backend.

#include "app/screens/assessments/tender/line_items_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "app/services/providers/assessment_line_items.h"
#include "shared/src/models/assessment_file.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

class LineItemsTabTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { window_.reset(); }

  void show(LineItemsTabInputs inputs) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    inputs.assessmentId = "a1";
    tab_ = Gtk::make_managed<LineItemsTab>(container_, std::move(inputs));
    window_->add(*tab_);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }

  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  LineItemsTab* tab_ = nullptr;
};

TEST_F(LineItemsTabTest, WithoutItemsItShowsTheEmptyStateAndAddsByHandOnlyWhenOffered) {
  show({});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_empty") != nullptr; }));
  EXPECT_EQ(text("line_items_tab_empty_title"), "No line items yet");
  EXPECT_EQ(text("line_items_tab_empty_text"),
            "Line items will appear here after you complete\nmeasurements in the Estimation tab");
  EXPECT_EQ(find("line_items_tab_add_manually"), nullptr);
  EXPECT_EQ(find("line_items_tab_add"), nullptr);

  int added = 0;
  show({.onAddLineItem = [&added] { ++added; }});
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_items_tab_add_manually") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_add_manually")->clicked();
  test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_add")->clicked();
  EXPECT_EQ(added, 2);
}

TEST_F(LineItemsTabTest, TheSearchAppliesLowerCased300MillisecondsAfterTheLastKey) {
  tree = Json::parse(R"({"allItems":[{"id":"r","name":"Roofing"},
                                     {"id":"g","name":"External","childLineItems":[
                                        {"id":"b","name":"Box gutter","tags":"roofing"},
                                        {"id":"p","name":"Paint"}]}],
                         "totalCount":4})");
  show({});
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return find("hierarchical_line_items_list") != nullptr || text("line_items_tab_count") == "4 items"; }));
  EXPECT_EQ(text("line_items_tab_count"), "4 items");
  auto* search = test::findWidgetAs<Gtk::Entry>(*window_, "line_items_tab_search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->get_placeholder_text(), "Search...");
  search->set_text("Ro");
  clock_.advance(std::chrono::milliseconds(200));
  search->set_text("Roof");
  clock_.advance(std::chrono::milliseconds(299));
  settle();
  EXPECT_EQ(tab_->query(), "") << "not before the pause";
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(tab_->query(), "roof");
  EXPECT_EQ(text("line_items_tab_count"), "4 items") << "the header keeps the backend's count";
  EXPECT_TRUE(test::saveScreenshot(*window_, "line_items_tab_1280"));
}

TEST_F(LineItemsTabTest, AFailedTreeSaysSoWithTheError) {
  backend_.respond("GET", test::kTreePath, 403, R"({"message":"Not yours"})");
  show({});
  ASSERT_TRUE(waitWithTimePassing([this] { return find("line_items_tab_error") != nullptr; }));
  EXPECT_EQ(text("line_items_tab_error_title"), "Failed to load line items");
}

}  // namespace
}  // namespace tessarel
