/*
 * Runs the project overview and the portfolio in a window on a virtual clock with a faked backend,
 * and checks the cost strip, the day rail and the attention cards. The fixture registers one
 * project with its tasks, money state and attention feed, and the same feed answers for the
 * project and the portfolio. The tests open a route and wait for its widgets; the first then
 * changes scope, day, theme and width. The scope lives in the address as `who=team`, so it is
 * checked there as well as in the rail.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/hub/app/cadix_module_window_test.h"

namespace cadix::project_overview_window_test {
namespace {

namespace test = tessarel::test;
namespace platform = tessarel::platform;
using tessarel::DateTime;
using tessarel::Json;

// The storm repairs project on Thursday 5 March 2026 at ten in Auckland: its money state runs a quarter million over
// the contract sum, the demo user has a task today and a colleague one tomorrow, and two items need attention.
class ProjectOverviewWindowTest : public CadixModuleWindowTest {
 protected:
  ProjectOverviewWindowTest() { setenv("TZ", "Pacific/Auckland", 1); }

  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip in the base set-up returns from that function only, so without this check the rest
    // would run for a skipped test.
    if (IsSkipped()) return;
    answer("/go-api/pm/awaiting", "{}");
    // The contract sum is $1m in cents. The `eac` of 125000000 below is 25000000 more, which gives
    // the $250k in the cost strip.
    answer("/go-api/pm/projects",
           R"([{"id": "prj-3001", "name": "Storm repairs", "slug": "SR-01", "contractSumCents": 100000000}])");
    // End times are built in local time and sent in UTC. Auckland is 13 hours ahead in March, so
    // 09:30 on 5 March goes out as 20:30 on 4 March, and the rail has to convert it back to find
    // the right day. The different assignees tell the two scopes apart.
    const Json tasks = Json::array({{{"id", "mine"},
                                     {"name", "Tarp the roof"},
                                     {"status", "IN_PROGRESS"},
                                     {"timeEnd", DateTime::local(2026, 3, 5, 9, 30).toIso8601Utc()},
                                     {"assignedUser", {{{"id", "user-a"}}}}},
                                    {{"id", "theirs"},
                                     {"name", "Clear the gutters"},
                                     {"status", "BACKLOG"},
                                     {"timeEnd", DateTime::local(2026, 3, 6, 8).toIso8601Utc()},
                                     {"assignedUser", {{{"id", "u2"}}}}}});
    answer("/go-api/pm/projects/prj-3001/issues", tasks.dump());
    answer("/go-api/finance/projects/prj-3001/money-state",
           R"({"actual": 40000000, "etc": 85000000, "committed": 60000000, "eac": 125000000})");
    // a1 lists its primary action under allowedActions, a2 allows none. Json::array() keeps that a
    // list, where bare braces would give null.
    const Json items =
        Json::array({{{"id", "a1"},
                      {"projectId", "prj-3001"},
                      {"projectName", "Storm repairs"},
                      {"kind", "OVERDUE_TASK"},
                      {"rank", 1},
                      {"headline", "Roof tarping is late"},
                      {"mechanism", "Its end date has passed."},
                      {"primaryAction",
                       {{"key", "project.task.open"},
                        {"target", {{"type", "TASK"}, {"id", "mine"}}},
                        {"parameters", {{"projectId", "prj-3001"}}}}},
                      {"allowedActions", {"project.task.open"}},
                      {"sources", {{{"type", "DAILY_LOG"}, {"targetId", "dl-1"}, {"locator", "weather"}}}}},
                     {{"id", "a2"},
                      {"projectId", "prj-3001"},
                      {"projectName", "Storm repairs"},
                      {"kind", "PROPOSAL_AWAITING_DECISION"},
                      {"rank", 2},
                      {"headline", "A re-sequence awaits a site lead"},
                      {"mechanism", "Only the site lead may decide it."},
                      {"primaryAction",
                       {{"key", "project.proposal.review"},
                        {"target", {{"type", "PROPOSAL"}, {"id", "prop-1"}}},
                        {"parameters", {{"projectId", "prj-3001"}}}}},
                      {"allowedActions", Json::array()}}});
    const std::string feed = Json{{"contractVersion", 1}, {"total", 2}, {"items", items}}.dump();
    answer("/go-api/pm/projects/prj-3001/attention", feed);
    answer("/go-api/pm/attention", feed);
  }

  // Presses the rail's scope segment `index`.
  void chooseScope(int index) {
    // Segments are named by index alone, so the search stays inside the rail's own switch. 0 is
    // the user's own scope, 1 the team's.
    auto* segment = dynamic_cast<Gtk::ToggleButton*>(
        test::findWidgetByName(*find("day_rail_scope"), "cadix_segment_" + std::to_string(index)));
    ASSERT_NE(segment, nullptr);
    segment->clicked();
  }
  // Hides the base class's press(), which returns a bool. This one reports a missing button
  // itself, but its ASSERT leaves just the helper and the test goes on.
  void press(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  bool rangeIs(const std::string& range) {
    return test::runLoopUntil([&] { return textOf("day_rail_range") == range; });
  }
  Gtk::Orientation orientationOf(const std::string& name) {
    return dynamic_cast<Gtk::Box&>(*find(name)).get_orientation();
  }

  platform::VirtualClock march_{DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  // Declared after march_, since members are built in order and destroyed in reverse: the clock
  // outlives the scope that uses it.
  platform::ScopedClock scopedMarch_{march_};
};

TEST_F(ProjectOverviewWindowTest, AProjectShowsItsCostItsRailAndItsAttentionAndTheScopeLivesInTheAddress) {
  open("/cadix/projects/prj-3001");
  ASSERT_TRUE(waitFor("attention_cards"));
  ASSERT_TRUE(waitFor("cost_strip_chip"));
  ASSERT_TRUE(waitFor("day_rail_row_name"));
  EXPECT_EQ(textsUnder("cost_strip_chip"), std::vector<std::string>{"+$250k"});
  EXPECT_EQ(textsUnder("cost_tile_3"), (std::vector<std::string>{"FORECAST FINAL", "$1.25m", "$250k over"}));
  EXPECT_EQ(textOf("day_rail_row_name"), "Tarp the roof");
  EXPECT_EQ(textsUnder("attention_total"), std::vector<std::string>{"2 AWAITING"});
  EXPECT_EQ(find("attention_project"), nullptr);
  EXPECT_EQ(orientationOf("day_rail_columns"), Gtk::ORIENTATION_HORIZONTAL);
  EXPECT_EQ(orientationOf("attention_cards"), Gtk::ORIENTATION_HORIZONTAL);
  screenshot("project_overview_1280_light");

  chooseScope(1);
  ASSERT_TRUE(test::runLoopUntil([this] { return location() == "/cadix/projects/prj-3001?who=team"; })) << location();
  ASSERT_TRUE(test::runLoopUntil([this] {
    const std::vector<std::string> tomorrow = textsUnder("day_rail_column_2026-03-06");
    return std::find(tomorrow.begin(), tomorrow.end(), "Clear the gutters") != tomorrow.end();
  })) << "a colleague's task in the team's rail";
  // The first request came with the page, the second follows the change of scope.
  EXPECT_TRUE(test::runLoopUntil([this] { return requestsTo("/go-api/pm/projects/prj-3001/attention") == 2; }))
      << "the team's feed";

  // The rail spans three days and starts at 4 to 6 March, with today, the 5th, in the middle. Two
  // steps lead to 5 to 7 and 6 to 8, and the second drops today.
  press("day_rail_Next day");
  ASSERT_TRUE(rangeIs("5 Mar – 7 Mar"));
  press("day_rail_Next day");
  ASSERT_TRUE(rangeIs("6 Mar – 8 Mar"));
  EXPECT_EQ(find("day_rail_today"), nullptr) << "today is off the rail";
  press("day_rail_Return to today");
  ASSERT_TRUE(rangeIs("4 Mar – 6 Mar"));
  EXPECT_NE(find("day_rail_today"), nullptr);

  // The user's own scope is the default and is written as no `who` at all.
  chooseScope(0);
  ASSERT_TRUE(test::runLoopUntil([this] { return location() == "/cadix/projects/prj-3001"; })) << location();

  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  EXPECT_EQ(textsUnder("cost_strip_chip"), std::vector<std::string>{"+$250k"});
  screenshot("project_overview_1280_dark");
  window_->resize(760, 1400);
  settle();
  // Below 780 px of rail the days stack, below 900 px of strip the cards.
  EXPECT_TRUE(test::runLoopUntil([this] {
    // Awaited, because a resize takes effect in later turns of the loop. A 760 px window puts both
    // parts under their limits.
    return orientationOf("day_rail_columns") == Gtk::ORIENTATION_VERTICAL &&
           orientationOf("attention_cards") == Gtk::ORIENTATION_VERTICAL;
  }));
  screenshot("project_overview_760_dark");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  settle();
  screenshot("project_overview_760_light");
}

TEST_F(ProjectOverviewWindowTest, ThePortfolioShowsTheRailWithSlugsAndTheAttentionWithProjectNames) {
  open("/cadix/projects?who=team");
  ASSERT_TRUE(waitFor("attention_cards"));
  ASSERT_TRUE(waitFor("day_rail_row_slug"));
  // In the portfolio a row has to tell its project: the rail by slug, the cards by name. Inside a
  // project the cards leave the name out.
  EXPECT_EQ(textOf("day_rail_row_slug"), "SR-01");
  EXPECT_EQ(textOf("attention_project"), "Storm repairs");
  EXPECT_EQ(textsUnder("overview_sheet_header").front(), "Portfolio datum") << "the datum leads, the rail below it";
  EXPECT_EQ(find("project_cost_section"), nullptr) << "no cost in the portfolio";
  screenshot("portfolio_overview_1280_team");
}

}  // namespace
}  // namespace cadix::project_overview_window_test
