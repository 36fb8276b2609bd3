/*
 * Shows a row of damage chips in a real GTK window and checks their texts, their colours after a
 * theme change and which callback a click reaches. The tests find widgets by names built from the
 * chip's position, such as damage_tag_0_name, so those names are part of the behaviour under test.
 * The tags come from damageTagsOf, fed in an order that differs from the order of the chips.
 * show() has to run before any lookup, because it creates the window that the lookups search.
 */
#include "app/screens/assessments/widgets/image_views/damage_tags.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::damage_tags_test {
namespace {

class DamageTagsTest : public ::testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // A second call in one test replaces window_ and destroys the earlier window with its chips.
  void show(DamageTagsInputs inputs) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 300);
    window_->add(*Gtk::make_managed<DamageTags>(std::move(inputs)));
    window_->show_all();
    test::pumpEvents();
  }
  // A missing label records a failure but returns an empty string, so the remaining expectations
  // still run instead of dereferencing null.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    EXPECT_NE(label, nullptr) << name;
    return label ? label->get_text().raw() : "";
  }
  Gtk::Button* button(const std::string& name) { return test::findWidgetAs<Gtk::Button>(*window_, name); }
  // The gradual item goes in first, yet the tests expect the sudden one at chip 0 and the gradual
  // one at chip 1, so the result can't come from input order. dmg-1003 sets no fields and brings
  // out the fallback texts.
  static std::vector<DamageTag> tags() {
    auto sudden = std::make_shared<DamageItem>("dmg-1001");
    sudden->name = "Roof leak";
    sudden->damageType = DamageType::moistureWater;
    sudden->severity = "High";
    sudden->policyPayoutType = PolicyPayoutType::sudden;
    auto gradual = std::make_shared<DamageItem>("dmg-1002");
    gradual->name = "Cracked render";
    gradual->policyPayoutType = PolicyPayoutType::gradual;
    return damageTagsOf({gradual, sudden, std::make_shared<DamageItem>("dmg-1003")});
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(DamageTagsTest, EachChipShowsItsNamePillIdTypeAndSeverity) {
  show({.tags = tags(), .selectedTag = tags()[1], .onTagSelected = [](const DamageTag&) {}});
  EXPECT_EQ(text("damage_tag_0_name"), "Roof leak");
  EXPECT_EQ(text("damage_tag_0_pill"), "SUDDEN");
  EXPECT_EQ(text("damage_tag_0_type"), "Type: moistureWater");
  EXPECT_EQ(text("damage_tag_0_severity"), "Severity: High");
  EXPECT_EQ(text("damage_tag_1_pill"), "GRADUAL");
  // With no name set, the label is made from the position: the third chip, index 2, reads "Damage
  // 3".
  EXPECT_EQ(text("damage_tag_2_name"), "Damage 3");
  EXPECT_EQ(text("damage_tag_2_pill"), "UNKNOWN");
  EXPECT_EQ(text("damage_tag_2_type"), "Type: Unknown");
  EXPECT_EQ(text("damage_tag_2_severity"), "Severity: Unknown");
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_tags.png"));
}

TEST_F(DamageTagsTest, TheChipsFollowALiveThemeChangeAt767) {
  show({.tags = tags(), .onTagSelected = [](const DamageTag&) {}, .onEdit = [](const DamageTag&) {}});
  window_->resize(767, 300);
  test::pumpEvents();
  auto* name = test::findWidgetAs<Gtk::Label>(*window_, "damage_tag_0_name");
  ASSERT_NE(name, nullptr);
  // get_label returns the markup, colour included, while get_text, used in text(), strips it. Only
  // the markup can show a change of theme.
  const std::string light = name->get_label();
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_tags_767.png"));
  // The chips are rebuilt rather than recoloured, so this pointer is dead after the next pump and
  // the label has to be looked up again.
  test::GoneWatch lightChip(*name);
  // The theme applies to the whole screen, not to this window alone. The last line of the test
  // applies the default inputs again, or later tests in the same process would start dark.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  test::pumpEvents();
  EXPECT_TRUE(lightChip.gone()) << "the chips of the old theme go";
  name = test::findWidgetAs<Gtk::Label>(*window_, "damage_tag_0_name");
  ASSERT_NE(name, nullptr);
  EXPECT_NE(name->get_label(), light);
  EXPECT_NE(name->get_label().raw().find(dark.colorScheme.onSurface.css()), std::string::npos) << name->get_label();
  EXPECT_EQ(text("damage_tag_0_pill"), "SUDDEN");
  EXPECT_NE(button("damage_tag_0_edit"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_tags_767_dark.png"));
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(DamageTagsTest, OnlyTheDetailsIconShowsWithoutEditAndDeleteAndItIsDeadWithoutItsCallback) {
  int selected = -1;
  show({.tags = tags(), .onTagSelected = [&](const DamageTag& tag) { selected = static_cast<int>(tag.index); }});
  ASSERT_NE(button("damage_tag_0_details"), nullptr);
  EXPECT_EQ(button("damage_tag_0_edit"), nullptr);
  EXPECT_EQ(button("damage_tag_0_delete"), nullptr);
  // clicked() emits the button's signal directly, with onShowDetails unset. A value still at -1,
  // which no chip index can be, shows that the click was not passed on as a selection.
  button("damage_tag_0_details")->clicked();
  EXPECT_EQ(selected, -1);
}

TEST_F(DamageTagsTest, TheIconsAndTheChipCallWithTheirTag) {
  std::vector<std::string> calls;
  // Each callback logs its own word and the tag's id, so one list checks the callback, the tag and
  // the order of calls together.
  const auto record = [&](const char* what) {
    return [&calls, what](const DamageTag& tag) { calls.push_back(std::string(what) + " " + tag.id); };
  };
  show({.tags = tags(),
        .onTagSelected = record("select"),
        .onShowDetails = record("details"),
        .onEdit = record("edit"),
        .onDelete = record("delete")});
  button("damage_tag_1_details")->clicked();
  button("damage_tag_1_edit")->clicked();
  button("damage_tag_2_delete")->clicked();
  Gtk::Widget* chip = test::findWidgetByName(*window_, "damage_tag_0");
  ASSERT_NE(chip, nullptr);
  // The chip is fetched as a plain widget with no clicked() to call, so a hand-made release of the
  // primary button is sent to it.
  GdkEvent* release = gdk_event_new(GDK_BUTTON_RELEASE);
  // gdk_event_free drops a reference to the event's window. Without the extra one taken here, the
  // top-level window would lose a reference it still needs.
  release->button.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
  release->button.button = 1;
  gtk_widget_event(GTK_WIDGET(chip->gobj()), release);
  gdk_event_free(release);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"details dmg-1002", "edit dmg-1002", "delete dmg-1003", "select dmg-1001"}));
}

}  // namespace
}  // namespace tessarel::damage_tags_test
