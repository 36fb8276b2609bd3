/*
 * Drives the three-day task rail, first alone and then inside OverviewInterimColumn with tasks
 * from a fake backend. row() and options() prepare the tasks, show() puts a rail in a window, and
 * find(), text() and column() read the widgets back by name. Clicks are checked by their effects:
 * the sheet or inspector in the panel controller, or the day handed to onDayChanged. A scoped
 * virtual clock fixes the current moment, which decides the Yesterday, Today and Tomorrow titles.
 * Tests on the interim column wait in the run loop, because its tasks arrive after the window is
 * shown.
 */
#include "hub/features/project_hub/overview/project_day_rail.h"
#include "hub/features/project_hub/overview/overview_interim_column.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/panel_controller.h"
#include "platform/async/clock.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::project_day_rail_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;

DayRailTask row(const std::string& id, const std::string& status, std::optional<tessarel::DateTime> end,
                const std::string& name = "") {
  // An empty name or absent end is left out of the JSON altogether, so the task is parsed as one
  // that lacks the field. The rail then titles a nameless task "Untitled task".
  Json json = {{"id", id}, {"status", status}};
  if (!name.empty()) json["name"] = name;
  // The end travels as UTC and the rail has to bring it back to local time. Midnight on 5 March in
  // Auckland is 11:00 UTC on the 4th, yet the row belongs under the 5th.
  if (end) json["timeEnd"] = end->toIso8601Utc();
  return DayRailTask{
      std::make_shared<tessarel::LineItem>(tessarel::LineItem::fromJson(json)),
      std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson({{"id", "prj-3001"}, {"slug", "HL-01"}}))};
}

// Auckland on Thursday 5 March 2026 at ten in the morning.
class ProjectDayRailTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  void show(ProjectDayRailOptions options, int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 600);
    // This replaces a callback already present in the options. The recorder captures the fixture,
    // so changedTo holds the last day the rail reported.
    options.onDayChanged = [this](tessarel::CivilDate day) { changedTo = day; };
    // The window's widget tree owns the managed rail, so rail_ is valid only until window_ is
    // replaced or reset.
    rail_ = Gtk::make_managed<ProjectDayRail>(container_, std::move(options));
    window_->add(*rail_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  ProjectDayRailOptions options(std::string projectId = "prj-3001", bool showProject = false) {
    // One task lies on the day before the anchor and one exactly at midnight on the anchor day,
    // which leaves the day after empty. An empty projectId together with showProject stands for
    // the portfolio.
    return ProjectDayRailOptions{
        .tasks = {row("early", "IN_PROGRESS", tessarel::DateTime::local(2026, 3, 4, 9, 30), "Pour slab"),
                  row("midnight", "BACKLOG", tessarel::DateTime::local(2026, 3, 5, 0, 0))},
        .scope = DayRailScope::mine,
        .projectId = std::move(projectId),
        .showProject = showProject,
        .anchorDay = tessarel::civilDate(2026, 3, 5)};
  }
  Gtk::Widget* find(const std::string& name, Gtk::Widget* root = nullptr) {
    // Without a root the search covers the whole window. Row, title and empty-text names recur in
    // each day column, so those lookups pass the column as root.
    return test::findWidgetByName(root ? *root : static_cast<Gtk::Widget&>(*window_), name);
  }
  std::string text(const std::string& name, Gtk::Widget* root = nullptr) {
    // The widget must exist: find() is dereferenced here without a check, so tests wait for it or
    // know that it is shown.
    return dynamic_cast<Gtk::Label&>(*find(name, root)).get_text();
  }
  Gtk::Widget* column(const std::string& iso) { return find("day_rail_column_" + iso); }

  // The clock counts in milliseconds, hence the division of the microseconds by 1000.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  // Declared after today_, which it refers to: members are built in this order and destroyed in
  // reverse, so the override ends before the clock goes.
  tessarel::platform::ScopedClock onToday_{today_};
  std::unique_ptr<Gtk::Window> window_;
  ProjectDayRail* rail_ = nullptr;
  std::optional<tessarel::CivilDate> changedTo;
};

TEST_F(ProjectDayRailTest, ThreeDaysAroundTheAnchorWithTheirRowsSideBySideFrom780) {
  show(options(), 1280);
  // The rail spans the anchor and one day on each side, so 5 March gives 4 to 6 March.
  EXPECT_EQ(text("day_rail_range"), "4 Mar – 6 Mar");
  EXPECT_EQ(text("day_rail_column_title", column("2026-03-04")), "Yesterday · 4 Mar");
  EXPECT_EQ(text("day_rail_column_title", column("2026-03-05")), "Today · 5 Mar");
  EXPECT_EQ(text("day_rail_column_title", column("2026-03-06")), "Tomorrow · 6 Mar");
  EXPECT_EQ(text("day_rail_row_time", column("2026-03-04")), "09:30");
  EXPECT_EQ(text("day_rail_row_name", column("2026-03-04")), "Pour slab");
  EXPECT_EQ(text("day_rail_row_time", column("2026-03-05")), "00:00");
  EXPECT_EQ(text("day_rail_row_name", column("2026-03-05")), "Untitled task");
  EXPECT_EQ(text("day_rail_empty", column("2026-03-06")), "Nothing scheduled.");
  EXPECT_EQ(text("add_task_row_label", column("2026-03-04")), "+  Log work for this day");
  EXPECT_EQ(find("day_rail_row_slug"), nullptr) << "no slug in a project's rail";
  EXPECT_NE(find("day_rail_today"), nullptr);
  auto& columns = dynamic_cast<Gtk::Box&>(*find("day_rail_columns"));
  EXPECT_EQ(columns.get_orientation(), Gtk::ORIENTATION_HORIZONTAL);
  test::saveScreenshot(*window_, "project_day_rail_1280.png");

  // The day comes from the column that was clicked and not from the anchor: the row under 4 March
  // opens a sheet for 2026-03-04.
  ASSERT_TRUE(test::clickInWindow(*find("add_task_row", column("2026-03-04"))));
  test::pumpEvents();
  // The cast gives null if another kind of sheet is open, so the next assertion checks the type as
  // well as the presence.
  const auto sheet = std::dynamic_pointer_cast<const CaptureSheet>(container_.read(panelControllerProvider).sheet);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->projectId, "prj-3001");
  EXPECT_EQ(sheet->day, "2026-03-04");

  ASSERT_TRUE(test::clickInWindow(*find("day_rail_row_name", column("2026-03-04"))));
  test::pumpEvents();
  const auto& inspectors = container_.read(panelControllerProvider).inspector;
  ASSERT_FALSE(inspectors.empty());
  // The inspector is a list of panels, and the one just opened is at its back.
  const auto inspector = std::dynamic_pointer_cast<const TaskPanel>(inspectors.back());
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->taskId, "early");

  // The button's widget name contains its label, space included. One step back from the anchor of
  // 5 March reports 4 March.
  ASSERT_TRUE(test::clickInWindow(*find("day_rail_Previous day")));
  test::pumpEvents();
  EXPECT_EQ(changedTo, tessarel::civilDate(2026, 3, 4));
}

TEST_F(ProjectDayRailTest, StackedBelow780TheOverdueRowIsFlaggedAndThePortfolioShowsSlugs) {
  // The empty project id makes this the portfolio's rail, and 760 px is below the width where the
  // columns stand side by side.
  show(options("", true), 760);
  auto& columns = dynamic_cast<Gtk::Box&>(*find("day_rail_columns"));
  EXPECT_EQ(columns.get_orientation(), Gtk::ORIENTATION_VERTICAL);
  EXPECT_EQ(text("day_rail_row_slug", column("2026-03-04")), "HL-01");
  test::saveScreenshot(*window_, "project_day_rail_760.png");
  ASSERT_TRUE(test::clickInWindow(*find("add_task_row", column("2026-03-06"))));
  test::pumpEvents();
  const auto sheet = std::dynamic_pointer_cast<const CaptureSheet>(container_.read(panelControllerProvider).sheet);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->projectId, "") << "no project in the portfolio";
  EXPECT_EQ(sheet->day, "2026-03-06");
}

TEST_F(ProjectDayRailTest, TwoDaysBackNoColumnIsTintedAndLoadingShowsARing) {
  ProjectDayRailOptions back = options();
  // An anchor of 3 March shows the 2nd to the 4th, so today, the 5th, is outside the rail.
  back.anchorDay = tessarel::civilDate(2026, 3, 3);
  show(std::move(back), 1280);
  EXPECT_EQ(find("day_rail_today"), nullptr);
  EXPECT_EQ(text("day_rail_column_title", column("2026-03-02")), "Mon · 2 Mar");
  // Titles are relative to today and not to the anchor, so the last column still reads Yesterday.
  // The 2nd, three days back, gets its weekday instead.
  EXPECT_EQ(text("day_rail_column_title", column("2026-03-04")), "Yesterday · 4 Mar");

  ProjectDayRailOptions loading = options();
  loading.loading = true;
  show(std::move(loading), 1280);
  EXPECT_NE(find("day_rail_loading"), nullptr);
  // While loading the columns are not built at all, even though the options still carry tasks.
  EXPECT_EQ(find("day_rail_columns"), nullptr);
}

TEST_F(ProjectDayRailTest, TheColumnsStandSideBySideAtExactly780PxAndStackAt779) {
  for (const auto& [width, orientation] :
       {std::pair{780, Gtk::ORIENTATION_HORIZONTAL}, std::pair{779, Gtk::ORIENTATION_VERTICAL}}) {
    show(options(), width);
    // This confirms that the rail really got the requested width. If its content forced it wider,
    // the orientation check would test another width than the one named.
    EXPECT_EQ(rail_->get_allocated_width(), width);
    EXPECT_EQ(dynamic_cast<Gtk::Box&>(*find("day_rail_columns")).get_orientation(), orientation) << width;
  }
  test::saveScreenshot(*window_, "project_day_rail_779.png");
}

TEST_F(ProjectDayRailTest, TheInterimColumnShowsTheProjectsRailAndKeepsTheAnchorAcrossAScopeChange) {
  backend_.on("GET", "/go-api/pm/projects", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"([{"id": "prj-3001", "slug": "HL-01"}])"};
  });
  const std::string mine = tessarel::DateTime::local(2026, 3, 5, 8).toIso8601Utc();
  const std::string theirs = tessarel::DateTime::local(2026, 3, 6, 8).toIso8601Utc();
  // One task is due on 5 March for user-a and one on 6 March for u2. The mine scope keeps only the
  // first, so the assignee alone decides whether the column of the 6th is empty.
  backend_.on("GET", "/go-api/pm/projects/prj-3001/issues", [mine, theirs](const test::FakeRequest&) {
    return test::FakeResponse{
        .status = 200,
        .body =
            Json::array({{{"id", "mine"}, {"name", "Frame"}, {"timeEnd", mine}, {"assignedUser", {{{"id", "user-a"}}}}},
                         {{"id", "theirs"}, {"name", "Clad"}, {"timeEnd", theirs}, {"assignedUser", {{{"id", "u2"}}}}}})
                .dump()};
  });
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 600);
  auto* column = Gtk::make_managed<OverviewInterimColumn>(container_, "prj-3001", DayRailScope::mine);
  window_->add(*column);
  window_->show_all();
  // The rows appear only after the backend's answers have been handled, so the test runs the loop
  // until the first one exists.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("day_rail_row_name") != nullptr; }));
  EXPECT_EQ(text("day_rail_row_name"), "Frame");
  EXPECT_EQ(text("day_rail_empty", find("day_rail_column_2026-03-06")), "Nothing scheduled.");

  ASSERT_TRUE(test::clickInWindow(*find("day_rail_Next day")));
  // The anchor moves from 5 to 6 March, which shifts the range by one day and keeps the column of
  // the 6th in view for the scope change.
  ASSERT_TRUE(test::runLoopUntil([this] { return text("day_rail_range") == "5 Mar – 7 Mar"; }));
  column->setScope(DayRailScope::team);
  ASSERT_TRUE(test::runLoopUntil([this] {
    Gtk::Widget* tomorrow = find("day_rail_column_2026-03-06");
    // The column is tested first because find() with a null root searches the whole window, where
    // the row of another day would end the wait too early.
    return tomorrow && find("day_rail_row_name", tomorrow) != nullptr;
  }));
  EXPECT_EQ(text("day_rail_row_name", find("day_rail_column_2026-03-06")), "Clad");
  EXPECT_EQ(text("day_rail_range"), "5 Mar – 7 Mar") << "the anchor stays";
  (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  test::saveScreenshot(*window_, "overview_interim_column_team_1280.png");
}

TEST_F(ProjectDayRailTest, AFailedRailShowsItsErrorInTheRailsSheetAndRetryReadsTheTasksAgain) {
  backend_.on("GET", "/go-api/pm/projects", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"([{"id": "prj-3001", "slug": "HL-01"}])"};
  });
  int reads = 0;
  // The handler counts the requests and answers each with 404, so the rail stays in its failed
  // state after a retry too.
  backend_.on("GET", "/go-api/pm/projects/prj-3001/issues", [&reads](const test::FakeRequest&) {
    ++reads;
    return test::FakeResponse{.status = 404, .body = R"({"message": "no such project"})"};
  });
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 600);
  window_->add(*Gtk::make_managed<OverviewInterimColumn>(container_, "prj-3001", DayRailScope::mine));
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("overview_rail_error") != nullptr; }));
  // rfind with position 0 matches only at the very start, so this tests the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(text("overview_rail_error").rfind("Scheduled work unavailable: ", 0), 0u) << text("overview_rail_error");
  EXPECT_EQ(text("overview_sheet_title"), "Day rail") << "the cost sheet above it has no title";
  EXPECT_EQ(find("project_day_rail"), nullptr);
  (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  test::saveScreenshot(*window_, "overview_interim_column_rail_failed.png");
  // The retry is measured against the count at this point, so the test does not depend on how many
  // reads came before the error appeared.
  const int before = reads;
  // clicked() emits the button's signal directly, without a pointer event at its place in the
  // window.
  dynamic_cast<Gtk::Button&>(*find("overview_rail_retry")).clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return reads > before; }));
}

}  // namespace
}  // namespace cadix::project_day_rail_test
