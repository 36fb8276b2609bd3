/*
 * Checks how portfolioDatum() turns a project list, an optional task list and a date into a chip,
 * an empty text, tiles and programme rows, and checks the two small register helpers. Projects and
 * tasks are built from JSON, so a field that is left out is absent rather than empty. No widgets
 * are involved: input goes in as plain values and the returned struct is compared. The tests share
 * one fixed date and an Auckland time zone, which decide what counts as today.
 */
#include "hub/features/project_hub/overview/portfolio_datum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/day_rail_task.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace cadix::portfolio_datum_test {
namespace {

using tessarel::Json;
using Projects = std::vector<std::shared_ptr<tessarel::Assessment>>;

// Passed to each portfolioDatum() call, so the results do not depend on the day the tests run. It
// lies 14 days after the commencement that programme() fills in.
const tessarel::CivilDate kToday = tessarel::civilDate(2026, 3, 16);

// Fills in nothing: a project given just an id has neither name nor dates, and the cases use that
// for a missing programme.
std::shared_ptr<tessarel::Assessment> project(Json fields) {
  return std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson(fields));
}

// On programme from 2 March to 31 March 2026 unless the fields say otherwise.
std::shared_ptr<tessarel::Assessment> programme(const std::string& id, Json extra = Json::object()) {
  Json fields = {
      {"id", id}, {"name", "Job " + id}, {"commencementDate", "2026-03-02"}, {"contractCompletionDate", "2026-03-31"}};
  // Runs after the defaults, so an extra key replaces a default: contractCompletionDate 2026-03-01
  // gives a programme that ends a day before it begins. A default can be changed this way but not
  // removed; for a project without dates use project().
  for (const auto& [key, value] : extra.items()) fields[key] = value;
  return project(fields);
}

// A null argument leaves its key out of the JSON. That is how the undated task and the one with
// only a start time are made.
DayRailTask task(std::optional<std::string> status, std::optional<std::string> timeEnd,
                 std::optional<std::string> timeStart = std::nullopt) {
  Json fields = {{"id", "t"}};
  if (status) fields["status"] = *status;
  if (timeEnd) fields["timeEnd"] = *timeEnd;
  if (timeStart) fields["timeStart"] = *timeStart;
  return DayRailTask{.task = std::make_shared<tessarel::LineItem>(tessarel::LineItem::fromJson(fields)),
                     .project = project({{"id", "p"}})};
}

class PortfolioDatumTest : public testing::Test {
 protected:
  // The overdue count compares UTC times with a local day. In another zone the tasks placed a
  // second or a minute from midnight would fall on different days.
  PortfolioDatumTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

// No task list is passed, so just the chip, the empty text and the first two tiles are compared.
// Software projects count as active but are left out of the chip and the percentage. An end before
// the start counts as no programme.
TEST_F(PortfolioDatumTest, TheChipTextAndCountsFollowWhichProjectsHaveAContractProgramme) {
  struct Case {
    const char* shows;
    Projects projects;
    StatusChipLook chip;
    std::optional<std::string> emptyText;
    std::string active;
    std::string activeDetail;
    std::string set;
    std::string setDetail;
    double fraction;
  };
  // In the case with the closed project, a is archived, so 3 of 4 are active. Software d needs no
  // programme, so the percentage is taken over a, b and c: two have dates, which gives 67%, and c
  // alone makes the chip read 1. With 1 of 8, the text rounds 12.5% to 13% while the fraction
  // stays 0.125.
  const std::vector<Case> cases = {
      {"no projects at all",
       {},
       {"PROGRAMMES SET", CadixChipVariant::ok},
       "Create a project to establish the portfolio datum.",
       "0",
       "0 accessible projects",
       "0",
       "0% have contract dates",
       0},
      {"only software, in any case",
       {project({{"id", "a"}, {"operatingType", "software"}}), project({{"id", "b"}, {"operatingType", "SoftWare"}})},
       {"PROGRAMMES SET", CadixChipVariant::ok},
       "No current project requires a contract programme.",
       "2",
       "2 accessible projects",
       "0",
       "0% have contract dates",
       0},
      {"two without dates, one with an inverted programme",
       {project({{"id", "a"}}), project({{"id", "b"}, {"operatingType", "CONSTRUCTION"}}),
        programme("c", {{"contractCompletionDate", "2026-03-01"}})},
       {"3 NEED PROGRAMME", CadixChipVariant::warn},
       "Set commencement and contract completion dates to compare programme position across projects.",
       "3",
       "3 accessible projects",
       "0",
       "0% have contract dates",
       0},
      {"a closed project still counts as a programme, not as active",
       {programme("a", {{"status", "ARCHIVED"}}), programme("b"), project({{"id", "c"}}),
        project({{"id", "d"}, {"operatingType", "SOFTWARE"}})},
       {"1 NEED PROGRAMME", CadixChipVariant::warn},
       std::nullopt,
       "3",
       "4 accessible projects",
       "2",
       "67% have contract dates",
       2.0 / 3},
      {"an eighth rounds half up",
       {programme("a"), project({{"id", "b"}}), project({{"id", "c"}}), project({{"id", "d"}}), project({{"id", "e"}}),
        project({{"id", "f"}}), project({{"id", "g"}}), project({{"id", "h"}})},
       {"7 NEED PROGRAMME", CadixChipVariant::warn},
       std::nullopt,
       "8",
       "8 accessible projects",
       "1",
       "13% have contract dates",
       0.125},
  };
  for (const Case& row : cases) {
    const PortfolioDatum datum = portfolioDatum(row.projects, nullptr, kToday);
    EXPECT_EQ(datum.chip, row.chip) << row.shows;
    EXPECT_EQ(datum.emptyText, row.emptyText) << row.shows;
    EXPECT_EQ(datum.tiles[0].label, "Active projects");
    EXPECT_EQ(datum.tiles[0].value, row.active) << row.shows;
    EXPECT_EQ(datum.tiles[0].detail, row.activeDetail) << row.shows;
    EXPECT_EQ(datum.tiles[0].fraction, std::nullopt);
    EXPECT_EQ(datum.tiles[1].label, "Programmes set");
    EXPECT_EQ(datum.tiles[1].value, row.set) << row.shows;
    EXPECT_EQ(datum.tiles[1].detail, row.setDetail) << row.shows;
    // Ends the test before the dereference below if the fraction is absent. An empty project list
    // must still give 0, so the tile must not show the result of dividing by zero projects.
    ASSERT_TRUE(datum.tiles[1].fraction.has_value());
    EXPECT_DOUBLE_EQ(*datum.tiles[1].fraction, row.fraction) << row.shows;
  }
}

// Seven projects go in and five rows come out: software is skipped despite its dates, and sixth
// falls past the limit. A row ends at the actual completion, else the forecast, else the contract
// date, and the delay is that end minus the contract date.
TEST_F(PortfolioDatumTest, RowsShowTheFirstFiveValidProgrammesInListOrderWithDelayDatesAndProgress) {
  Projects projects = {
      programme("late", {{"forecastCompletionDate", "2026-04-04"}}),
      programme("early", {{"forecastCompletionDate", "2026-04-30"}, {"actualCompletionDate", "2026-03-28"}}),
      programme("software", {{"operatingType", "SOFTWARE"}}),
      project({{"id", "code"},
               {"projectCode", "PRJ-7"},
               {"commencementDate", "2026-03-16"},
               {"contractCompletionDate", "2026-03-16"}}),
      project({{"id", "untitled"}, {"commencementDate", "2026-03-20"}, {"contractCompletionDate", "2026-04-20"}}),
      programme("empty-name",
                {{"name", ""}, {"commencementDate", "2026-01-01"}, {"contractCompletionDate", "2026-02-01"}}),
      programme("sixth"),
  };
  const PortfolioDatum datum = portfolioDatum(projects, nullptr, kToday);
  // The loop below indexes the rows by position, so a wrong count has to end the test here.
  ASSERT_EQ(datum.rows.size(), 5u);
  struct Row {
    const char* shows;
    std::string title;
    // Empty for a project with neither a forecast nor an actual completion, as in the last three
    // rows.
    std::optional<StatusChipLook> chip;
    std::string dates;
    bool late;
    double progress;
  };
  // Progress is measured on the contract dates, not the forecast: 2 to 31 March is 29 days and 14
  // have passed, so late and early both give 14/29. It stays between 0 and 1: a start on 20 March
  // gives 0, an end on 1 February gives 1. Delays count from 31 March: 4 April is +4, 28 March is
  // -3.
  const std::vector<Row> expected = {
      {"late by the forecast", "Job late", StatusChipLook{"+4 DAYS", CadixChipVariant::bad},
       "02 Mar 2026 \u2192 04 Apr 2026", true, 14.0 / 29},
      {"finished early: the actual beats the forecast", "Job early", StatusChipLook{"-3 DAYS", CadixChipVariant::ok},
       "02 Mar 2026 \u2192 28 Mar 2026", false, 14.0 / 29},
      {"the code without a name; no length gives 0", "PRJ-7", std::nullopt, "16 Mar 2026 \u2192 16 Mar 2026", false, 0},
      {"neither name nor code; not begun", "Untitled project", std::nullopt, "20 Mar 2026 \u2192 20 Apr 2026", false,
       0},
      {"an empty name stays empty; past its end", "", std::nullopt, "01 Jan 2026 \u2192 01 Feb 2026", false, 1},
  };
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const Row& want = expected[index];
    const PortfolioProgrammeRow& row = datum.rows[index];
    EXPECT_EQ(row.title, want.title) << want.shows;
    EXPECT_EQ(row.chip, want.chip) << want.shows;
    EXPECT_EQ(row.dates, want.dates) << want.shows;
    EXPECT_EQ(row.late, want.late) << want.shows;
    EXPECT_DOUBLE_EQ(row.progress, want.progress) << want.shows;
  }
  // Late, early, code, untitled, empty-name and sixth make 6, so the limit of five rows must not
  // apply to the count.
  EXPECT_EQ(datum.tiles[1].value, "6") << "the tiles count every valid programme";
}

// A null task list means the feed has not answered yet and shows a dash, while an empty list is an
// answer and shows 0.
TEST_F(PortfolioDatumTest, TheWorkTilesCountOpenAndOverdueTasksOrWaitForTheFeed) {
  const PortfolioDatum loading = portfolioDatum({}, nullptr, kToday);
  EXPECT_EQ(loading.tiles[2], (PortfolioTile{.label = "Dated work",
                                             .value = "\u2014",
                                             .detail = "Scheduled work loading",
                                             .tone = PortfolioTileTone::forecast}));
  // No tone is named, so the default one is expected, as for the zero count below. The error tone
  // is expected once something is overdue.
  EXPECT_EQ(loading.tiles[3],
            (PortfolioTile{.label = "Overdue", .value = "\u2014", .detail = "Scheduled work loading"}));

  const std::vector<DayRailTask> none;
  const PortfolioDatum empty = portfolioDatum({}, &none, kToday);
  EXPECT_EQ(empty.tiles[2].value, "0");
  EXPECT_EQ(empty.tiles[2].detail, "Open scheduled tasks");
  EXPECT_EQ(empty.tiles[3], (PortfolioTile{.label = "Overdue", .value = "0", .detail = "No late dated work"}));

  // Auckland midnight of 16 March 2026 is 11:00 UTC on the 15th.
  const std::vector<DayRailTask> tasks = {
      task("IN_PROGRESS", "2026-03-15T11:00:00Z"),               // due at today's first moment: not overdue
      task("IN_PROGRESS", "2026-03-16T10:59:00Z"),               // due late today: not overdue
      task("NOT_STARTED", "2026-03-15T10:59:59Z"),               // a second before today: overdue
      task(std::nullopt, std::nullopt, "2026-03-10T09:00:00Z"),  // due by its start alone: overdue
      task("SUCCEEDED", "2026-03-01T09:00:00Z"),                 // closed: neither open nor overdue
      task("TODAY_ACTIVE", std::nullopt),                        // undated: open, never overdue
  };
  // Five of the six tasks are open. Overdue means due before local midnight today, and a task
  // without an end is judged by its start, which gives 2.
  const PortfolioDatum counted = portfolioDatum({}, &tasks, kToday);
  EXPECT_EQ(counted.tiles[2].value, "5");
  EXPECT_EQ(
      counted.tiles[3],
      (PortfolioTile{
          .label = "Overdue", .value = "2", .detail = "Needs programme review", .tone = PortfolioTileTone::error}));
}

TEST_F(PortfolioDatumTest, RegisterColumnsStayAtMost380WideWith16Between) {
  struct Case {
    int width;
    int columns;
  };
  // The expected values equal the width divided by 380 + 16 = 396, rounded up. 396 gives 1 and 397
  // gives 2; 1184 / 396 is about 2.99, so 3, and 1200 / 396 is about 3.03, so 4.
  for (const Case& row : {Case{300, 1}, Case{396, 1}, Case{397, 2}, Case{700, 2}, Case{792, 2}, Case{793, 3},
                          Case{1184, 3}, Case{1200, 4}}) {
    EXPECT_EQ(projectRegisterColumns(row.width), row.columns) << row.width;
  }
}

// Zero takes the plural, so the singular must depend on exactly 1 and not on less than 2.
TEST_F(PortfolioDatumTest, TheRegisterCountIsSingularOnlyForOne) {
  EXPECT_EQ(projectRegisterCount(0), "0 PROJECTS");
  EXPECT_EQ(projectRegisterCount(1), "1 PROJECT");
  EXPECT_EQ(projectRegisterCount(3), "3 PROJECTS");
}

}  // namespace
}  // namespace cadix::portfolio_datum_test
