/*
 * Checks the image limit alert from the caller's side: a widget is passed in, the alert appears in
 * that widget's window, and the returned future completes once OK is clicked. A widget that is in
 * no window gets a future that completes without a click.
 */
#include "app/widgets/basic_assessment_image_limit_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class BasicAssessmentImageLimitDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no widget is created without a
    // display.
    if (!test::ensureGtk()) GTEST_SKIP() << "no display";
  }
};

TEST_F(BasicAssessmentImageLimitDialogTest, TheAlertStatesTheLimitAndClosesOnOk) {
  Gtk::Window window;
  Gtk::Overlay overlay;
  Gtk::Label caller("images");
  overlay.add(caller);
  window.add(overlay);
  window.show_all();
  test::pumpEvents();

  platform::Future<void> shown = showBasicAssessmentImageLimitDialog(caller);
  test::pumpEvents();
  Gtk::Widget* dialog = test::findWidgetByName(window, "image_limit_dialog");
  ASSERT_NE(dialog, nullptr);
  // The label has no name to look up, so the dialog's direct children are searched for the exact
  // sentence.
  bool saysLimit = false;
  for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(dialog)->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) {
      saysLimit = saysLimit || label->get_text() == "Only 5 images are allowed for rapid assessment.";
    }
  }
  EXPECT_TRUE(saysLimit);
  // Still pending while the alert is open, which shows that the click below is what completes it.
  EXPECT_FALSE(shown.isReady());
  test::findWidgetAs<Gtk::Button>(window, "image_limit_dialog_ok")->clicked();
  EXPECT_TRUE(test::runLoopUntil([&shown] { return shown.isReady(); }));
}

TEST_F(BasicAssessmentImageLimitDialogTest, AContextOutsideAWindowShowsNothing) {
  Gtk::Label detached("images");
  // With no window to host an alert, the future must still complete, or a caller waiting on it
  // would hang.
  platform::Future<void> shown = showBasicAssessmentImageLimitDialog(detached);
  EXPECT_TRUE(test::runLoopUntil([&shown] { return shown.isReady(); }));
}

}  // namespace
}  // namespace tessarel
