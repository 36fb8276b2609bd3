/*
 * Drives the gradient builder through its named buttons and checks the colours and direction it
 * holds and the configuration it hands over. An initial gradient seeds the editor only if it is a
 * custom one; a preset counts as none and gives the two starting colours. Edits stay inside the
 * builder until Apply is pressed, and a different initial gradient discards them. The number of
 * colours stays between two and six, which the test sees by the add button and the remove badges
 * coming and going.
 */
#include "shared/src/widgets/custom_gradient_builder.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <vector>

#include "shared/src/theme/gradient_presets.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::custom_gradient_builder_test {
namespace {

const ColorScheme kScheme = ColorScheme::tonalSpot(Color{0xFF39BF97}, Brightness::light);
const std::vector<Color> kStart = {Color{0xFF667EEA}, Color{0xFF4299E1}};

// GTK is up before the fixture's window is made.
struct GtkFirst {
  // A base is initialised before the members of the class derived from it, so this runs ahead of
  // the fixture's window.
  bool gtkReady = test::ensureGtk();
};

class BuilderTest : public testing::Test, protected GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Builds and shows a new editor, destroying an earlier one. A window holds a single child, so a
  // test that calls this twice has to empty the window in between. The editor is expanded at once
  // because the tests look for the controls inside it.
  CustomGradientBuilder& build(std::optional<GradientConfig> initial) {
    builder_.emplace(
        std::move(initial), [this](const GradientConfig& config) { applied_.push_back(config); },
        "Apply Custom Gradient", kScheme);
    builder_->set_expanded(true);
    window_.set_default_size(600, 600);
    window_.add(*builder_);
    window_.show_all();
    test::pumpEvents();
    return *builder_;
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  void click(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::pumpEvents();
  }
  // Tries the indexes 0 to 5, enough for the six colours the builder allows, and counts the badges
  // that exist.
  int removeBadges() {
    int count = 0;
    for (int i = 0; i < 6; ++i) count += find("gradient_color_remove_" + std::to_string(i)) != nullptr;
    return count;
  }
  std::string countText() { return dynamic_cast<Gtk::Label*>(find("gradient_builder_count"))->get_text(); }

  Gtk::Window window_;
  std::optional<CustomGradientBuilder> builder_;
  std::vector<GradientConfig> applied_;
};

TEST_F(BuilderTest, StartsWithTwoColoursVerticalWhenThereIsNoInitialGradientOrAPreset) {
  for (const std::optional<GradientConfig>& initial :
       {std::optional<GradientConfig>(), std::optional<GradientConfig>(GradientPresets::sunsetGlow())}) {
    CustomGradientBuilder& builder = build(initial);
    EXPECT_EQ(builder.colors(), kStart);
    EXPECT_EQ(builder.direction(), GradientDirection::vertical);
    EXPECT_EQ(countText(), "Colors (2)");
    EXPECT_EQ(removeBadges(), 0);
    // Empties the window for the next round, which adds another builder to it.
    window_.remove();
  }
}

TEST_F(BuilderTest, ACustomInitialGradientIsLoadedWithARemoveBadgeOnEachChip) {
  // Three colours are above the minimum of two, so every chip may be removed, and the missing name
  // marks the gradient as custom rather than a preset.
  const GradientConfig custom{{Color{0xFF111111}, Color{0xFF222222}, Color{0xFF333333}},
                              std::vector<double>{0, 0.5, 1},
                              GradientDirection::diagonalTRBL,
                              std::nullopt};
  CustomGradientBuilder& builder = build(custom);
  EXPECT_EQ(builder.colors(), custom.colors);
  EXPECT_EQ(builder.direction(), GradientDirection::diagonalTRBL);
  EXPECT_EQ(removeBadges(), 3);
  EXPECT_TRUE(test::saveScreenshot(window_, "custom_gradient_builder"));
}

TEST_F(BuilderTest, AddingStopsAtSixColoursAndRemovingAtTwo) {
  CustomGradientBuilder& builder = build(std::nullopt);
  click("gradient_builder_add");
  EXPECT_EQ(builder.colors().back(), Color{0xFF2196F3});
  EXPECT_EQ(countText(), "Colors (3)");
  while (find("gradient_builder_add")) click("gradient_builder_add");
  // The loop above ends only because the add button disappears, which happens at six colours.
  EXPECT_EQ(builder.colors().size(), 6u);
  EXPECT_EQ(removeBadges(), 6);

  click("gradient_color_remove_0");
  // Removing the first colour brings the second starting colour to the front, so the badge's index
  // refers to the current order.
  EXPECT_EQ(builder.colors().front(), Color{0xFF4299E1});
  while (removeBadges() > 0) click("gradient_color_remove_0");
  // At two colours the badges vanish and end the loop, and there is room again for the add button.
  EXPECT_EQ(builder.colors().size(), 2u);
  EXPECT_NE(find("gradient_builder_add"), nullptr);
}

TEST_F(BuilderTest, ApplyingHandsOverTheColoursAndDirectionWithoutStopsOrName) {
  build(std::nullopt);
  click("gradient_builder_apply");
  ASSERT_EQ(applied_.size(), 1u);
  // The stops are left unset even though there are two colours, and the gradient is still valid
  // without them.
  EXPECT_EQ(applied_[0], (GradientConfig{kStart, std::nullopt, GradientDirection::vertical, std::nullopt}));
  EXPECT_TRUE(applied_[0].isValid());

  click("gradient_direction_horizontal");
  click("gradient_builder_apply");
  EXPECT_EQ(applied_.back().direction, GradientDirection::horizontal);
}

TEST_F(BuilderTest, ANewInitialGradientReplacesUnappliedEdits) {
  CustomGradientBuilder& builder = build(std::nullopt);
  click("gradient_builder_add");
  click("gradient_direction_diagonalTLBR");
  // A preset is not loaded into the editor. It resets both the added colour and the diagonal
  // direction to the starting values.
  builder.setInitialGradient(GradientPresets::peachy());
  EXPECT_EQ(builder.colors(), kStart);
  EXPECT_EQ(builder.direction(), GradientDirection::vertical);

  const GradientConfig applied{
      {Color{0xFFABCDEF}, Color{0xFF123456}}, std::nullopt, GradientDirection::horizontal, std::nullopt};
  builder.setInitialGradient(applied);
  EXPECT_EQ(builder.colors(), applied.colors);
  click("gradient_builder_add");
  // This gradient equals the one set before, so it must not count as new. Otherwise a parent that
  // passes the same value again on a rebuild would wipe out the third colour.
  builder.setInitialGradient(applied);
  EXPECT_EQ(builder.colors().size(), 3u) << "an equal initial gradient keeps the edits";
}

TEST_F(BuilderTest, SelectingInTheColourDialogWithoutMovingKeepsTheColour) {
  CustomGradientBuilder& builder = build(std::nullopt);
  click("gradient_color_chip_1");
  Gtk::Dialog* dialog = nullptr;
  // The dialog is a window of its own and not a child of the test window, so it is searched among
  // the top-level windows. Hidden ones are passed over.
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_name() == "color_picker_dialog" && window->get_visible())
      dialog = static_cast<Gtk::Dialog*>(window);
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_title(), "Choose Color");
  // Confirms without touching the picker. The colour has to survive the way into the picker and
  // back exactly, or merely opening and confirming would alter the gradient.
  dialog->response(Gtk::RESPONSE_OK);
  test::pumpEvents();
  EXPECT_EQ(builder.colors(), kStart);
}

}  // namespace
}  // namespace tessarel::custom_gradient_builder_test
