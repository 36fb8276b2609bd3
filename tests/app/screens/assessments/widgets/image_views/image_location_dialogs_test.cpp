/*
 * Drives the two location dialogs through named widgets in a real window. Each test opens a dialog
 * over the fixture's overlay, runs the pending events so its widgets can be found, and then types,
 * presses or activates. The result comes back through the future returned when the dialog was
 * opened: it holds the chosen name, or no value after Cancel. A refused input must leave that
 * future pending, so several tests check it before going on to a valid answer.
 */
#include "app/screens/assessments/widgets/image_views/image_location_dialogs.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::image_location_dialogs_test {
namespace {

using test::runLoopUntil;
using test::toastTexts;
using Answer = platform::Future<std::optional<std::string>>;

class ImageLocationDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(420, 700);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Label>("behind"));
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
  }

  Gtk::Widget& find(const std::string& name) {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  std::string text(const std::string& name) { return dynamic_cast<Gtk::Label&>(find(name)).get_text(); }
  Gtk::Entry& field(const std::string& name) { return dynamic_cast<Gtk::Entry&>(find(name)); }
  void press(const std::string& name) { dynamic_cast<Gtk::Button&>(find(name)).clicked(); }
  // Runs the main loop until the future is ready. A timeout also gives nullopt, the same value as
  // a cancelled dialog, but the expectation here has then already failed the test, so the two
  // can't be confused.
  static std::optional<std::string> answerOf(Answer& answer) {
    EXPECT_TRUE(runLoopUntil([&] { return answer.isReady(); }));
    return answer.isReady() ? answer.get() : std::nullopt;
  }

  std::unique_ptr<Gtk::Window> window_;
  // Managed by the window, so this pointer is valid only as long as window_ lives.
  Gtk::Overlay* overlay_ = nullptr;
};

TEST_F(ImageLocationDialogsTest, TheMoveSheetTakesATrimmedNewNameAndRefusesABlankOne) {
  Answer answer = showMoveImagesLocationSheet(*overlay_, {"Kitchen", "No Location"}, 3);
  test::pumpEvents();
  EXPECT_EQ(text("move_images_sheet_title"), "Move 3 images");
  EXPECT_EQ(text("move_images_sheet_existing_caption"), "Existing locations");
  EXPECT_TRUE(field("move_images_sheet_field").is_focus());
  EXPECT_TRUE(test::saveScreenshot(*window_, "move_images_sheet.png"));
  // Three spaces count as blank: the sheet answers with a toast and the future stays pending.
  field("move_images_sheet_field").set_text("   ");
  press("move_images_sheet_create");
  test::pumpEvents();
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Location name cannot be empty"});
  EXPECT_FALSE(answer.isReady()) << "the sheet stays open";
  field("move_images_sheet_field").set_text("  Garage  ");
  press("move_images_sheet_create");
  EXPECT_EQ(answerOf(answer), "Garage");
}

TEST_F(ImageLocationDialogsTest, TheMoveSheetGivesAnExistingNameAsListedAndHasNoCaptionWithoutOne) {
  Answer picked = showMoveImagesLocationSheet(*overlay_, {"Kitchen", "No Location"}, 1);
  test::pumpEvents();
  EXPECT_EQ(text("move_images_sheet_title"), "Move 1 image");
  press("move_images_sheet_location_No Location");
  EXPECT_EQ(answerOf(picked), "No Location");
  // Both sheets use the same widget names, so pending events run before the second one is opened
  // and searched.
  test::pumpEvents();
  Answer typed = showMoveImagesLocationSheet(*overlay_, {}, 2);
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(*window_, "move_images_sheet_existing_caption"), nullptr);
  field("move_images_sheet_field").set_text("Attic");
  // Activating the entry is what Enter does, and here it has the same effect as the create button.
  field("move_images_sheet_field").activate();
  EXPECT_EQ(answerOf(typed), "Attic");
}

TEST_F(ImageLocationDialogsTest, TheRenameDialogStartsEmptyForNoLocationAndIgnoresABlankEnter) {
  Answer answer = showEditLocationDialog(*overlay_, "No Location", 4);
  test::pumpEvents();
  EXPECT_EQ(text("edit_location_dialog_title"), "Edit Location Name");
  EXPECT_EQ(text("edit_location_dialog_prompt"), "Update location for 4 image(s)");
  EXPECT_EQ(field("edit_location_dialog_field").get_text(), "");
  EXPECT_TRUE(field("edit_location_dialog_field").is_focus());
  // Enter comes before the Update button on purpose: no toast has been raised yet, so an empty
  // toast list proves that Enter was ignored. The button, given the same blank field, does raise
  // one.
  field("edit_location_dialog_field").activate();
  test::pumpEvents();
  EXPECT_TRUE(toastTexts(*window_).empty()) << "Enter on a blank field does nothing";
  press("edit_location_dialog_update");
  test::pumpEvents();
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Location name cannot be empty"});
  EXPECT_FALSE(answer.isReady());
  // Only the outer spaces go: " Bedroom 2 " becomes "Bedroom 2", with the inner space kept.
  field("edit_location_dialog_field").set_text(" Bedroom 2 ");
  field("edit_location_dialog_field").activate();
  EXPECT_EQ(answerOf(answer), "Bedroom 2");
}

TEST_F(ImageLocationDialogsTest, TheRenameDialogShowsTheCurrentNameAndCancelGivesNone) {
  Answer answer = showEditLocationDialog(*overlay_, "Kitchen", 1);
  test::pumpEvents();
  EXPECT_EQ(field("edit_location_dialog_field").get_text(), "Kitchen");
  press("edit_location_dialog_cancel");
  EXPECT_EQ(answerOf(answer), std::nullopt);
}

}  // namespace
}  // namespace tessarel::image_location_dialogs_test
