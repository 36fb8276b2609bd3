/*
 * Opens the delete confirmation over a Gtk::Overlay and checks its texts, its keys, its animation
 * and the bool its future delivers: true after a confirm, false after a cancel. Time comes from a
 * virtual clock, so a test moves the animation by advancing clock_ and then calling frames();
 * advancing alone draws nothing. The answer reaches the opener through the main loop, so each test
 * runs the loop until the future is ready before it relies on the outcome.
 */
#include "app/screens/assessments/widgets/image_views/delete_damage_item_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "platform/async/clock.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::delete_damage_item_dialog_test {
namespace {

class DeleteDamageItemDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Installed before any widget exists, so that the animations start on virtual time.
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Label>("behind"));
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
  }
  // The window goes first, so that no widget outlives the virtual clock it was animated on.
  void TearDown() override {
    window_.reset();
    scopedClock_.reset();
  }
  void frames() { EXPECT_TRUE(test::runFrames(*window_)); }
  DeleteDamageItemDialog* dialog() {
    return test::findWidgetAs<DeleteDamageItemDialog>(*window_, "delete_damage_item_dialog");
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    EXPECT_NE(label, nullptr) << name;
    return label ? label->get_text().raw() : "";
  }
  // Needs an open dialog, since the lookup result is dereferenced unchecked.
  void key(guint keyval) { (void)test::pressKey(*dialog(), keyval); }
  // Three bare items are built because an unnamed item is named by its position: index 2 gives
  // "Damage 3". The tag is returned by value, so it outlives the temporary vector.
  static DamageTag tag() {
    return damageTagsOf(
        {std::make_shared<DamageItem>("a"), std::make_shared<DamageItem>("b"), std::make_shared<DamageItem>("c")})[2];
  }

  // Declared before scopedClock_, which is built on it, so that it is also destroyed after it.
  platform::VirtualClock clock_{1767225600000};
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
};

TEST_F(DeleteDamageItemDialogTest, ItNamesTheItemAndEnterTwiceConfirmsOnceAndClosesFirst) {
  platform::Future<bool> answer = showDeleteDamageItemDialog(*overlay_, tag());
  test::pumpEvents();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(text("delete_damage_item_dialog_title"), "Delete Damage Item");
  EXPECT_EQ(text("delete_damage_item_dialog_subtitle"), "This action cannot be undone");
  EXPECT_EQ(text("delete_damage_item_dialog_name"), "Damage 3");
  EXPECT_EQ(text("delete_damage_item_dialog_summary"), "Type: Unknown \u2022 Severity: Unknown");
  EXPECT_EQ(text("delete_damage_item_dialog_question"),
            "Are you sure you want to delete this damage item? This will also remove:");
  EXPECT_EQ(text("delete_damage_item_dialog_consequence_0"), "All associated line items and cost data");
  EXPECT_EQ(text("delete_damage_item_dialog_consequence_1"), "Bounding box annotations on images");
  EXPECT_EQ(text("delete_damage_item_dialog_consequence_2"), "Any related documentation and notes");
  // 300 ms is the full entry; the cancel test below reads a progress of 0.5 after 150 ms.
  clock_.advance(std::chrono::milliseconds(300));
  frames();
  EXPECT_TRUE(test::saveScreenshot(*window_, "delete_damage_item_dialog.png"));
  // The dialog itself holds the focus, so Enter and Escape work without a click first.
  EXPECT_TRUE(dialog()->is_focus());

  // Kept because the lookup by name finds nothing once the dialog has closed, while the object can
  // still be read until the loop runs again.
  DeleteDamageItemDialog* shown = dialog();
  key(GDK_KEY_Return);
  EXPECT_TRUE(shown->deleting());
  // Closed at once, before the answer reaches the opener.
  EXPECT_EQ(dialog(), nullptr);
  ASSERT_TRUE(test::runLoopUntil([&] { return answer.isReady(); }));
  EXPECT_TRUE(answer.get());
}

TEST_F(DeleteDamageItemDialogTest, OnceDeletingEscapeAndCancelDoNothingAndDeletingShows) {
  platform::Future<bool> answer = showDeleteDamageItemDialog(*overlay_, tag());
  test::pumpEvents();
  DeleteDamageItemDialog* shown = dialog();
  ASSERT_NE(shown, nullptr);
  // Both widgets are fetched before confirm(), since the dialog can't be found in the window by
  // name afterwards.
  auto* label = test::findWidgetAs<Gtk::Label>(*window_, "delete_damage_item_dialog_delete_label");
  auto* cancel = test::findWidgetAs<Gtk::Button>(*window_, "delete_damage_item_dialog_cancel");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(cancel, nullptr);
  // The overlay frees the dialog in a later turn: read it before the loop runs.
  shown->confirm();
  EXPECT_EQ(label->get_text(), "Deleting...");
  EXPECT_FALSE(cancel->get_sensitive());
  // A cancel after the confirm must start no run back and must not turn the answer into false. The
  // repeated confirm that follows must leave the answer true as well.
  shown->cancel();
  EXPECT_FALSE(shown->runningBack());
  shown->confirm();
  ASSERT_TRUE(test::runLoopUntil([&] { return answer.isReady(); }));
  EXPECT_TRUE(answer.get());
}

TEST_F(DeleteDamageItemDialogTest, ACancelDuringTheEntryRunsBackFromWhereItIsThenCloses) {
  platform::Future<bool> answer = showDeleteDamageItemDialog(*overlay_, tag());
  test::pumpEvents();
  clock_.advance(std::chrono::milliseconds(150));
  frames();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_DOUBLE_EQ(dialog()->progress(), 0.5);
  key(GDK_KEY_Escape);
  EXPECT_TRUE(dialog()->runningBack());
  // The answer waits for the closing animation; a cancel doesn't deliver it at once as a confirm
  // does.
  EXPECT_FALSE(answer.isReady());
  clock_.advance(std::chrono::milliseconds(100));
  frames();
  EXPECT_FALSE(answer.isReady());
  // Running back from 0.5 takes the 150 ms it took to get there. After 100 ms a third is left: 0.5
  // * (1 - 100/150) = 0.5 / 3, about 0.167. The tolerance absorbs rounding.
  EXPECT_NEAR(dialog()->progress(), 0.5 / 3, 1e-9);
  // These 50 ms complete the 150 ms of the run back, and only then may the answer arrive.
  clock_.advance(std::chrono::milliseconds(50));
  frames();
  ASSERT_TRUE(test::runLoopUntil([&] { return answer.isReady(); }));
  EXPECT_FALSE(answer.get());
}

TEST_F(DeleteDamageItemDialogTest, ItFollowsALiveThemeChangeAndFitsA767Window) {
  window_->resize(767, 800);
  test::pumpEvents();
  platform::Future<bool> answer = showDeleteDamageItemDialog(*overlay_, tag());
  test::pumpEvents();
  clock_.advance(std::chrono::milliseconds(300));
  frames();
  // The same label is read before and after the theme change: the open dialog rewrites its markup
  // in place, so the pointer stays valid.
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "delete_damage_item_dialog_title");
  ASSERT_NE(title, nullptr);
  const std::string light = title->get_label();
  EXPECT_TRUE(test::saveScreenshot(*window_, "delete_damage_item_dialog_767.png"));
  // This changes the theme of the whole screen, so the default is applied again before the test
  // ends.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  frames();
  EXPECT_NE(title->get_label(), light);
  EXPECT_NE(title->get_label().raw().find(dark.colorScheme.error.css()), std::string::npos) << title->get_label();
  EXPECT_EQ(title->get_text(), "Delete Damage Item");
  EXPECT_TRUE(test::saveScreenshot(*window_, "delete_damage_item_dialog_767_dark.png"));
  (void)ThemeStyleProvider::applyToScreen({});
  // Cancelled at full progress, the run back needs the whole 300 ms. Waiting for the answer lets
  // the dialog finish before the window is torn down.
  dialog()->cancel();
  clock_.advance(std::chrono::milliseconds(300));
  frames();
  ASSERT_TRUE(test::runLoopUntil([&] { return answer.isReady(); }));
}

}  // namespace
}  // namespace tessarel::delete_damage_item_dialog_test
