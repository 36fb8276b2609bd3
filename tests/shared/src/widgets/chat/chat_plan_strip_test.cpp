/*
 * Drives the plan strip of a real chat panel window with board, MCP and goal data and checks what
 * it shows, first collapsed and then expanded. SetUp opens the window with an empty board, and
 * seedBoard() fills it. Widgets are then looked up by name, so a renamed widget reads as missing
 * rather than as a wrong text. What arrives through send or setState needs frames() before a
 * check, since the strip is redrawn in the event loop.
 */
#include "shared/src/widgets/chat/chat_plan_strip.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/chat/chat_panel_window_test_base.h"

namespace tessarel::chat_plan_strip_test {
namespace {

class ChatPlanStripTest : public test::ChatPanelWindowTest {
 protected:
  void SetUp() override {
    test::ChatPanelWindowTest::SetUp();
    // GTEST_SKIP in the base leaves only the base's SetUp, so without this return the window would
    // be built with no display.
    if (IsSkipped()) return;
    openWindow(480, 800, adapter_);
  }

  // Looked up anew on each call and dereferenced unchecked, so call it only once the strip is in
  // the window.
  ChatPlanStrip& strip() { return *dynamic_cast<ChatPlanStrip*>(test::findWidgetByName(*window_, "chat_plan_strip")); }
  std::string text(const std::string& name) { return labelText(name); }

  // One of four items is completed, which gives "1/4": the failed one and the one without a status
  // still count towards the total. The item in progress supplies the current line.
  void seedBoard() {
    send("board.snapshot",
         {{"taskLineItems",
           {{{"id", "t1"}, {"name", "Measure the roof"}, {"status", "COMPLETED"}, {"orderKey", 1}},
            {{"id", "t2"}, {"name", "Price the tiles"}, {"status", "IN_PROGRESS"}, {"orderKey", 2}},
            {{"id", "t3"}, {"name", "Old quote"}, {"status", "FAILED"}, {"orderKey", 3}},
            {{"id", "t4"}, {"name", "Write the report"}, {"assignedAgent", "writer"}}}},
          {"plan", {{"id", "p1"}, {"name", "Survey"}, {"status", "draft"}, {"markdown", "# Steps\n\n1. Measure"}}}});
    // The server has only begun to connect, so it counts as "0/1".
    send("mcp_connecting", {{"state", {{"metadata", {{"server_id", "rates"}}}}}});
    frames();
  }
};

TEST_F(ChatPlanStripTest, NothingWithoutABoardThenTheCollapsedLine) {
  EXPECT_FALSE(shown("chat_plan_strip"));
  seedBoard();
  ASSERT_TRUE(shown("chat_plan_strip_collapsed"));
  EXPECT_EQ(text("chat_plan_strip_title"), "Plan: Survey");
  EXPECT_EQ(text("chat_plan_strip_progress"), "1/4");
  EXPECT_EQ(text("chat_plan_strip_mcp"), "MCP 0/1");
  EXPECT_EQ(text("chat_plan_strip_current"), "Price the tiles");

  // The same server_id turns the known server ready instead of adding a second one.
  send("mcp_ready", {{"state", {{"metadata", {{"server_id", "rates"}, {"tool_count", 3}}}}}});
  frames();
  EXPECT_FALSE(shown("chat_plan_strip_mcp")) << "all ready";
  // The empty list replaces the four items, so only the server is left to keep the strip up.
  send("board.snapshot", {{"taskLineItems", Json::array()}, {"todos", {{{"content", "hidden"}}}}});
  frames();
  EXPECT_TRUE(shown("chat_plan_strip")) << "the server still shows";
  EXPECT_EQ(text("chat_plan_strip_progress"), "(missing chat_plan_strip_progress)") << "the to-dos do not count";
}

TEST_F(ChatPlanStripTest, ExpandedGroupsOpenOnTapAndThePlanLinkOpensTheDialog) {
  // With both a goal and a plan the goal takes the title; the same board alone gives "Plan:
  // Survey" in the test above.
  setState({.goal = std::make_shared<const GoAgentGoalSummary>(
                GoAgentGoalSummary{.objective = "Quote the roof", .status = "blocked", .blocker = "no rates"})});
  seedBoard();
  EXPECT_EQ(text("chat_plan_strip_title"), "Goal: Quote the roof");
  test::findWidgetAs<Gtk::Button>(*window_, "chat_plan_strip_collapsed")->clicked();
  frames();
  ASSERT_TRUE(strip().expanded());
  EXPECT_EQ(text("chat_plan_strip_goal_blocker"), "blocked: no rates");
  EXPECT_EQ(text("chat_task_status_group_completed_title"), "Completed (1)");
  EXPECT_EQ(text("chat_task_status_group_unsuccessful_title"), "Unsuccessful (1)");
  auto* completed = test::findWidgetAs<Gtk::Expander>(*window_, "chat_task_status_group_completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_FALSE(completed->get_expanded());
  completed->activate();
  // There is no frames() in between, so the flag has to follow the expander at once.
  EXPECT_TRUE(strip().completedOpen());
  EXPECT_EQ(text("chat_plan_strip_server_label"), "MCP: rates");
  auto* list = test::findWidgetAs<Gtk::ScrolledWindow>(*window_, "chat_plan_strip_list");
  ASSERT_NE(list, nullptr);
  EXPECT_LE(list->get_allocated_height(), ChatPlanStrip::kListMaxHeight);
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_plan_strip_expanded"));

  test::findWidgetAs<Gtk::Button>(*window_, "chat_plan_strip_plan_link")->clicked();
  frames();
  ASSERT_TRUE(shown("chat_plan_dialog"));
  EXPECT_EQ(text("chat_plan_dialog_title"), "Survey");
  test::findWidgetAs<Gtk::Button>(*window_, "chat_plan_dialog_close")->clicked();
  frames();
  EXPECT_FALSE(shown("chat_plan_dialog"));
  EXPECT_TRUE(strip().expanded()) << "the link does not collapse the strip";

  test::clickAt(*test::findWidgetByName(*window_, "chat_plan_strip_header"));
  frames();
  EXPECT_FALSE(strip().expanded());
  // Collapsing hides the group but keeps its flag, so completedOpen() is still true from the tap
  // above.
  EXPECT_TRUE(strip().completedOpen()) << "the group flags stay";
}

}  // namespace
}  // namespace tessarel::chat_plan_strip_test
