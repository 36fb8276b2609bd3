#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

std::shared_ptr<AssessmentImage> photo(const std::string& id, std::optional<std::string> location,
                                       std::optional<double> score = {}) {
  auto image = std::make_shared<AssessmentImage>();
  image->id = id;
  image->location = std::move(location);
  image->authenticity = score;
  return image;
}

// The names of the widgets under `root` whose names start with `prefix`, in tree order.
void namesWithPrefix(Gtk::Widget& root, const std::string& prefix, std::vector<std::string>& found) {
  if (root.get_name().rfind(prefix, 0) == 0) found.push_back(root.get_name());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) namesWithPrefix(*child, prefix, found);
  }
}

class GroupedImagePanelTest : public test::AssessmentDetailTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    if (panel_) overlay_->remove();
    panel_.reset();
    window_.reset();
  }

  GroupedImagePanel& show(std::vector<std::shared_ptr<AssessmentImage>> images, int width = 360,
                          const char* category = "DAMAGEASSESSMENT") {
    assessmentAnswer.body = std::string(R"({"id":"a1","category":")") + category + R"("})";
    load();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay_);
    GroupedImagePanelInputs inputs{.assessment = state().assessment, .images = std::move(images)};
    inputs.onImageSelected = [this](const std::shared_ptr<AssessmentImage>& image) { opened.push_back(*image->id); };
    panel_ = std::make_unique<GroupedImagePanel>(container_, std::move(inputs));
    overlay_->add(*panel_);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
    settle();
    test::pumpEvents();
    return *panel_;
  }
  std::vector<std::string> named(const std::string& prefix) {
    std::vector<std::string> found;
    namesWithPrefix(*panel_, prefix, found);
    return found;
  }
  std::string text(Gtk::Widget& root, const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(root, name);
    return label ? label->get_text() : "";
  }
  Gtk::Widget& tile(const std::string& id) { return *test::findWidgetByName(*panel_, "image_tile_" + id); }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::unique_ptr<GroupedImagePanel> panel_;
  std::vector<std::string> opened;
};

TEST_F(GroupedImagePanelTest, GroupsFollowTheLocationsWithNoLocationLast) {
  show({photo("img-kitchen-1", "Kitchen", 90.5), photo("img-none", std::nullopt, 70), photo("img-bath", "bathroom", 90),
        photo("img-kitchen-2", "kitchen ")});
  EXPECT_EQ(
      named("image_group_"),
      (std::vector<std::string>{"image_group_Kitchen", "image_group_name", "image_group_add", "image_group_count",
                                "image_group_count_text", "image_group_bathroom", "image_group_name", "image_group_add",
                                "image_group_count", "image_group_count_text", "image_group_No Location",
                                "image_group_name", "image_group_add", "image_group_count", "image_group_count_text"}));
  EXPECT_EQ(text(*test::findWidgetByName(*panel_, "image_group_Kitchen"), "image_group_count_text"), "2 images");
  EXPECT_EQ(text(*panel_, "grouped_image_panel_title"), "Images by Location");
  EXPECT_EQ(text(tile("img-kitchen-1"), "image_tile_uid_text"), "UID: img-kitc");
  EXPECT_EQ(text(tile("img-kitchen-1"), "image_tile_score_text"), "90%");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto scoreColour = [&](const std::string& id) {
    return test::findWidgetAs<DecoratedBox>(tile(id), "image_tile_score")->decoration().color;
  };
  EXPECT_EQ(scoreColour("img-kitchen-1"), semanticColors(theme).emerald);
  EXPECT_EQ(scoreColour("img-bath"), semanticColors(theme).amber);
  EXPECT_EQ(scoreColour("img-none"), theme.colorScheme.error);
  EXPECT_EQ(test::findWidgetByName(tile("img-kitchen-2"), "image_tile_score"), nullptr) << "no score, no chip";
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_360.png"));
}

TEST_F(GroupedImagePanelTest, ATapOpensUntilASelectionExistsThenToggles) {
  show({photo("a", "Hall"), photo("b", "Hall")});
  auto* select = test::findWidgetAs<Gtk::Button>(tile("a"), "image_tile_select");
  EXPECT_EQ(select->get_tooltip_text(), "Select image");
  panel_->tapImage(photo("b", "Hall"));
  EXPECT_EQ(opened, std::vector<std::string>{"b"});
  select->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_selection_count") != nullptr; }));
  EXPECT_EQ(text(*panel_, "image_selection_count"), "1 selected");
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(tile("a"), "image_tile_select")->get_tooltip_text(), "Deselect image");
  panel_->tapImage(photo("b", "Hall"));
  EXPECT_EQ(opened.size(), 1u) << "with a selection a tap toggles";
  EXPECT_EQ(panel_->selectedIds(), (std::vector<std::string>{"a", "b"}));
  panel_->setInputs({.assessment = state().assessment, .images = {photo("b", "Hall")}});
  EXPECT_EQ(panel_->selectedIds(), std::vector<std::string>{"b"}) << "ids that left the images leave the selection";
  panel_->clearSelection();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_selection_count") == nullptr; }));
}

TEST_F(GroupedImagePanelTest, ARapidAssessmentAtFiveImagesShowsTheLimitInsteadOfThePicker) {
  show({photo("1", "A"), photo("2", "A"), photo("3", "B"), photo("4", "B"), photo("5", std::nullopt)}, 200,
       "BASICASSESSMENT");
  EXPECT_FALSE(test::findWidgetByName(*panel_, "grouped_image_panel_upload_label")->get_visible())
      << "icon-only below 220, at " << panel_->get_allocated_width();
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_200.png"));
  test::findWidgetAs<Gtk::Button>(*panel_, "grouped_image_panel_upload")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "image_limit_dialog") != nullptr; }));
}

TEST_F(GroupedImagePanelTest, APanelDestroyedWithItsLimitDialogOpenDoesNothingMore) {
  show({photo("1", "A"), photo("2", "A"), photo("3", "B"), photo("4", "B"), photo("5", "B")}, 360, "BASICASSESSMENT");
  test::findWidgetAs<Gtk::Button>(*panel_, "image_group_add")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "image_limit_dialog") != nullptr; }));
  overlay_->remove();
  panel_.reset();
  settle();
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace tessarel
