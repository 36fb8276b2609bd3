// The run prompt dialog in a real window's overlay: what each way of closing it gives.

#include "app/screens/assessments/widgets/run_menu/run_detection_prompt_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class RunDetectionPromptDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(900, 600);
    window_.show_all();
    ASSERT_TRUE(test::runLoopUntil([this] { return overlay_.get_allocated_width() == 900; }));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }
  platform::Future<std::optional<std::string>> open() {
    platform::Future<std::optional<std::string>> answer = RunDetectionPromptDialog::show(page_);
    test::pumpEvents();
    return answer;
  }
  void type(const std::string& text) {
    test::findWidgetAs<Gtk::TextView>(window_, "run_prompt_field")->get_buffer()->set_text(text);
    test::pumpEvents();
  }
  void press(const std::string& name) {
    test::findWidgetAs<Gtk::Button>(window_, name)->clicked();
    test::pumpEvents();
  }
  std::string counter() { return test::findWidgetAs<Gtk::Label>(window_, "run_prompt_counter")->get_text(); }

  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_;
};

TEST_F(RunDetectionPromptDialogTest, RunGivesTheTrimmedTextAndTheEmptyTextForAnEmptyField) {
  platform::Future<std::optional<std::string>> answer = open();
  ASSERT_NE(find("run_prompt_dialog"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "run_prompt_title")->get_text(), "What would you like to do?");
  EXPECT_EQ(counter(), "0/5000");
  type("  Check the roof only \n");
  EXPECT_EQ(counter(), "23/5000");
  EXPECT_TRUE(test::saveScreenshot(window_, "run_prompt"));
  press("run_prompt_run");
  EXPECT_EQ(test::runUntilComplete(answer), "Check the roof only");
  EXPECT_EQ(find("run_prompt_dialog"), nullptr);

  platform::Future<std::optional<std::string>> empty = open();
  press("run_prompt_run");
  EXPECT_EQ(test::runUntilComplete(empty), "");
}

TEST_F(RunDetectionPromptDialogTest, CancelAndTheBarrierGiveNone) {
  platform::Future<std::optional<std::string>> cancelled = open();
  type("Something");
  press("run_prompt_cancel");
  EXPECT_EQ(test::runUntilComplete(cancelled), std::nullopt);
  platform::Future<std::optional<std::string>> dismissed = open();
  test::clickAt(*find("overlay_dialog_barrier"), 5, 5);
  test::pumpEvents();
  EXPECT_EQ(test::runUntilComplete(dismissed), std::nullopt);
}

TEST_F(RunDetectionPromptDialogTest, TheFieldTakesAtMostFiveThousandCharacters) {
  platform::Future<std::optional<std::string>> answer = open();
  type(std::string(5003, 'x'));
  EXPECT_EQ(counter(), "5000/5000");
  press("run_prompt_run");
  EXPECT_EQ(test::runUntilComplete(answer)->size(), 5000u);
}

}  // namespace
}  // namespace tessarel
