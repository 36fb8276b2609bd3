#include "shared/src/widgets/trigger_row.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::trigger_row_test {
namespace {

class TriggerRowTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(560, 420);
    window_.show_all();
    test::pumpEvents();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
};

TEST_F(TriggerRowTest, TheMenuListsTheGivenActionsInOrderAndABusyRowSpins) {
  std::vector<std::string> ran;
  auto* row = Gtk::make_managed<TriggerRow>("alarm-symbolic", "Remind me to check the quote",
                                            "Runs 5/1/24 2:30 PM · paused", false,
                                            TriggerRowActions{.onEdit = [&ran] { ran.push_back("edit"); },
                                                              .onResume = [&ran] { ran.push_back("resume"); },
                                                              .onCancel = [&ran] { ran.push_back("cancel"); }});
  page_.pack_start(*row, false, false);
  auto* busy = Gtk::make_managed<TriggerRow>("alarm-symbolic", "Busy", "", true, TriggerRowActions{.onCancel = [] {}});
  page_.pack_start(*busy, false, false);
  auto* bare = Gtk::make_managed<TriggerRow>("alarm-symbolic", "Firing", "firing", false, TriggerRowActions{});
  page_.pack_start(*bare, false, false);
  page_.show_all();
  test::pumpEvents();

  EXPECT_TRUE(row->hasMenu());
  EXPECT_FALSE(busy->hasMenu());
  EXPECT_NE(test::findWidgetByName(*busy, "trigger_row_busy"), nullptr);
  EXPECT_FALSE(bare->hasMenu()) << "no actions, no menu";
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*row, "trigger_row_menu");
  ASSERT_NE(menu, nullptr);
  Gtk::Popover* popover = menu->get_popover();
  std::vector<std::string> names;
  for (Gtk::Widget* child : static_cast<Gtk::Box*>(popover->get_child())->get_children()) {
    names.push_back(child->get_name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"trigger_row_edit", "trigger_row_resume", "trigger_row_cancel"}));
  test::findWidgetAs<Gtk::Button>(*popover, "trigger_row_resume")->clicked();
  test::findWidgetAs<Gtk::Button>(*popover, "trigger_row_cancel")->clicked();
  EXPECT_EQ(ran, (std::vector<std::string>{"resume", "cancel"}));
}

TEST_F(TriggerRowTest, TheEditDialogGivesTheTrimmedPromptAndTheDelay) {
  platform::Future<std::optional<TriggerEditResult>> edit =
      showTriggerEditDialog(page_, "Check the quote", TriggerTimingMode::delay,
                            AgentTriggerDelay{.value = 2, .unit = AgentTriggerDelayUnit::hours});
  test::pumpEvents();
  ASSERT_NE(find("trigger_edit_dialog"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(window_, "trigger_edit_title")->get_text(), "Edit trigger");
  auto* unit = test::findWidgetAs<Gtk::ComboBoxText>(window_, "trigger_edit_delay_unit");
  EXPECT_EQ(unit->get_active_text(), "Hours");
  auto* value = test::findWidgetAs<Gtk::SpinButton>(window_, "trigger_edit_delay_value");
  EXPECT_EQ(value->get_value_as_int(), 2);
  auto* save = test::findWidgetAs<Gtk::Button>(window_, "trigger_edit_save");
  value->set_value(0);
  EXPECT_FALSE(save->get_sensitive()) << "a delay under 1";
  value->set_value(90);
  unit->set_active_id("seconds");
  auto* message = test::findWidgetAs<Gtk::TextView>(window_, "trigger_edit_message");
  message->get_buffer()->set_text("   ");
  EXPECT_FALSE(save->get_sensitive()) << "no prompt";
  message->get_buffer()->set_text("  Check the tiles  ");
  ASSERT_TRUE(save->get_sensitive());
  (void)test::saveScreenshot(window_, "trigger_edit_dialog");
  save->clicked();
  const std::optional<TriggerEditResult> result = test::runUntilComplete(edit);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->prompt, "Check the tiles");
  ASSERT_TRUE(result->delay);
  EXPECT_EQ(result->delay->value, 90);
  EXPECT_EQ(result->delay->unit, AgentTriggerDelayUnit::seconds) << "90 seconds stay 90 seconds";

  platform::Future<std::optional<TriggerEditResult>> cancelled =
      showTriggerEditDialog(page_, "Later", TriggerTimingMode::fileIndex);
  test::pumpEvents();
  EXPECT_EQ(find("trigger_edit_delay_value"), nullptr) << "no delay when waiting for the files";
  test::findWidgetAs<Gtk::Button>(window_, "trigger_edit_cancel")->clicked();
  EXPECT_FALSE(test::runUntilComplete(cancelled));
}

}  // namespace
}  // namespace tessarel::trigger_row_test
