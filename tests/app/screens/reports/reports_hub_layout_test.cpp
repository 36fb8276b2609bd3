/*
 * Checks which reports the hub shows and what it lets the user do with them, from the chosen
 * scope, the right to create and the two lists. The rules are called as plain functions on
 * hand-built state, with no screen or provider. The last test covers the choice between grid and
 * list by width.
 */
#include "app/screens/reports/reports_hub_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/report.h"

namespace tessarel::reports_hub_layout_test {
namespace {

std::shared_ptr<Report> report(const std::string& id, ProcessingStatus status = ProcessingStatus::draft) {
  auto record = std::make_shared<Report>(id);
  record->status = status;
  return record;
}

// Reduces reports to their ids so a mismatch prints readable values; a missing id becomes an empty
// string.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<Report>>& reports) {
  std::vector<std::string> ids;
  for (const auto& shown : reports) ids.push_back(shown->id.value_or(""));
  return ids;
}

TEST(ReportsHubLayoutTest, TheScopeDecidesTheSourceTheMenusAndTheStartingPoints) {
  ReportState own;
  own.reports = {report("mine"), report("mine-archived", ProcessingStatus::archived)};
  // Just the own reports are loading, so the loading flag also tells which source was used. The
  // archived one must not appear in the shown ids.
  own.isLoading = true;
  const std::vector<std::shared_ptr<Report>> team = {report("team")};
  const std::vector<std::shared_ptr<Report>> noTeam;
  struct Case {
    const char* label;
    bool mayCreate;
    ReportsScope chosen;
    // Null means the team's reports haven't loaded, an empty list that there are none. Both hide
    // the selector and fall back to the own reports, even with the team scope chosen.
    const std::vector<std::shared_ptr<Report>>* teamReports;
    bool selector;
    std::vector<std::string> shown;
    bool loading, manage, creation;
  };
  const std::vector<Case> cases = {
      {"own reports, may create", true, ReportsScope::mine, &team, true, {"mine"}, true, true, true},
      {"own reports, may not create", false, ReportsScope::mine, &team, true, {"mine"}, true, true, false},
      {"team reports", true, ReportsScope::team, &team, true, {"team"}, false, false, false},
      {"team chosen but none exist", true, ReportsScope::team, &noTeam, false, {"mine"}, true, true, true},
      {"team chosen before they loaded", true, ReportsScope::team, nullptr, false, {"mine"}, true, true, true},
  };
  for (const Case& row : cases) {
    const ReportsHubContent content = reportsHubContentFor(
        {.mayCreate = row.mayCreate, .chosenScope = row.chosen, .teamReports = row.teamReports, .ownState = &own});
    EXPECT_EQ(content.showScopeSelector, row.selector) << row.label;
    EXPECT_EQ(idsOf(content.shown), row.shown) << row.label;
    EXPECT_EQ(content.loading, row.loading) << row.label;
    EXPECT_EQ(content.cardsManage, row.manage) << row.label;
    EXPECT_EQ(content.offersCreation, row.creation) << row.label;
  }
}

TEST(ReportsHubLayoutTest, AListWithoutALayoutIsAGridFrom980Wide) {
  // The width decides only when no layout was chosen: a chosen list stays a list at 2000 and a
  // chosen grid a grid at 300.
  EXPECT_FALSE(reportsListIsGrid(std::nullopt, 979));
  EXPECT_TRUE(reportsListIsGrid(std::nullopt, 980));
  EXPECT_FALSE(reportsListIsGrid(ReportsViewMode::list, 2000));
  EXPECT_TRUE(reportsListIsGrid(ReportsViewMode::grid, 300));
}

}  // namespace
}  // namespace tessarel::reports_hub_layout_test
