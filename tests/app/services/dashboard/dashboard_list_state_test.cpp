// The dashboard list's rules without a window: the filter groups and labels, how the pages and the page buttons
// fall, the grid's columns and the tabs.

#include "app/services/dashboard/dashboard_list_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"

namespace tessarel {
namespace {

TEST(DashboardListStateTest, EveryStatusBelongsToAtMostOneGroupAndTheRestOnlyToAll) {
  const struct {
    ProcessingStatus status;
    StatusFilterGroup group;  // `all` for none but all
  } cases[] = {
      {ProcessingStatus::notStarted, StatusFilterGroup::notStarted},
      {ProcessingStatus::draft, StatusFilterGroup::notStarted},
      {ProcessingStatus::inProgress, StatusFilterGroup::processing},
      {ProcessingStatus::queued, StatusFilterGroup::processing},
      {ProcessingStatus::inPreProcessing, StatusFilterGroup::processing},
      {ProcessingStatus::indexing, StatusFilterGroup::processing},
      {ProcessingStatus::summarizing, StatusFilterGroup::processing},
      {ProcessingStatus::preprocessed, StatusFilterGroup::processing},
      {ProcessingStatus::succeeded, StatusFilterGroup::completed},
      {ProcessingStatus::itemExisted, StatusFilterGroup::completed},
      {ProcessingStatus::published, StatusFilterGroup::completed},
      {ProcessingStatus::errored, StatusFilterGroup::failed},
      {ProcessingStatus::archived, StatusFilterGroup::archived},
      {ProcessingStatus::cancelled, StatusFilterGroup::all},
      {ProcessingStatus::expired, StatusFilterGroup::all},
      {ProcessingStatus::submitted, StatusFilterGroup::all},
      {ProcessingStatus::approved, StatusFilterGroup::all},
      {ProcessingStatus::underReview, StatusFilterGroup::all},
      {ProcessingStatus::rejected, StatusFilterGroup::all},
      {ProcessingStatus::todayActive, StatusFilterGroup::all},
      {ProcessingStatus::backlog, StatusFilterGroup::all},
  };
  for (const auto& c : cases) {
    for (const StatusFilterGroup group : statusFilterGroups()) {
      const bool expected = group == StatusFilterGroup::all || group == c.group;
      EXPECT_EQ(statusFilterGroupMatches(group, c.status), expected)
          << c.status.toString() << " under " << statusFilterGroupLabel(group);
    }
  }
}

TEST(DashboardListStateTest, TheLabelsFollowTheDropdownAndSheetOrder) {
  std::string groups;
  for (const StatusFilterGroup group : statusFilterGroups()) groups += std::string(statusFilterGroupLabel(group)) + "|";
  EXPECT_EQ(groups, "All Status|Not Started|Processing|Completed|Failed|Archived|");
  std::string types;
  std::string chips;
  for (const AssessmentTypeFilter type : assessmentTypeFilters()) {
    types += std::string(assessmentTypeFilterLabel(type)) + "|";
    chips += std::string(assessmentTypeFilterChipLabel(type)) + "|";
  }
  EXPECT_EQ(types, "All Types|Damage|General Work|Tender|");
  EXPECT_EQ(chips, "All|Damage|General|Tender|");
}

TEST(DashboardListStateTest, OnlyTypeAndStatusCountAsActiveFilters) {
  EXPECT_EQ(activeFilterCount({}), 0);
  EXPECT_EQ(activeFilterCount({.search = "roof"}), 0);
  EXPECT_EQ(activeFilterCount({.type = AssessmentTypeFilter::tender}), 1);
  EXPECT_EQ(activeFilterCount({.status = StatusFilterGroup::failed}), 1);
  EXPECT_EQ(activeFilterCount({.type = AssessmentTypeFilter::damage, .status = StatusFilterGroup::archived}), 2);
}

TEST(DashboardListStateTest, PagesHoldFiftyAndAPageBeyondTheLastShowsTheLast) {
  const struct {
    const char* what;
    std::size_t count;
    int asked;
    DashboardPage page;
  } cases[] = {
      {"no matches still make one page", 0, 1, {1, 1, 0, 0}},
      {"50 fill one page", 50, 1, {1, 1, 0, 50}},
      {"51 make two, the second holds one", 51, 2, {2, 2, 50, 51}},
      {"narrowed to 60 on page 3 shows page 2", 60, 3, {2, 2, 50, 60}},
      {"page 1 of 120", 120, 1, {1, 3, 0, 50}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dashboardPageOf(c.count, c.asked), c.page) << c.what;
  }
  EXPECT_TRUE(dashboardPageOf(60, 3).clamped(3));
  EXPECT_FALSE(dashboardPageOf(60, 2).clamped(2));
}

TEST(DashboardListStateTest, ThePageButtonsShowAWindowOfFiveWithTheEndsAndEllipses) {
  const struct {
    int current;
    int total;
    const char* row;
  } cases[] = {
      {1, 10, "1 2 3 4 5 ... 10"},
      {4, 10, "1 2 3 4 5 6 ... 10"},
      {5, 10, "1 ... 3 4 5 6 7 ... 10"},
      {9, 10, "1 ... 6 7 8 9 10"},
      {10, 10, "1 ... 6 7 8 9 10"},
      {1, 6, "1 2 3 4 5 6"},
      {1, 7, "1 2 3 4 5 ... 7"},
      {2, 2, "1 2"},
      {1, 1, "1"},
      {3, 5, "1 2 3 4 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dashboardPageNumbersText(c.current, c.total), c.row) << "page " << c.current << " of " << c.total;
  }
}

TEST(DashboardListStateTest, TheGridHasOneColumnBelow700AndUpToSixBeyond) {
  const struct {
    double width;
    DashboardGrid grid;
  } cases[] = {
      {699, {1, 699}},
      {700, {2, 342}},
      {1400, {4, 338}},
      {2500, {6, (2500.0 - 80) / 6}},
      {1000, {3, (1000.0 - 32) / 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dashboardGridFor(c.width), c.grid) << c.width << " px";
  }
}

TEST(DashboardListStateTest, TheWikiCalloutNamesTheWikisHost) {
  EXPECT_EQ(dashboardWikiTitle("https://help.tessarel.test/wiki/start?x=1"), "Visit help.tessarel.test");
  EXPECT_EQ(dashboardWikiTitle("http://127.0.0.1:8080"), "Visit 127.0.0.1:8080");
  EXPECT_EQ(dashboardWikiTitle("help.example.com/guides"), "Visit help.example.com");
}

TEST(DashboardListStateTest, TheTeamTabExistsOnlyWithTeamAssessmentsAndItsLossSelectsMyAssessments) {
  EXPECT_EQ(dashboardTabCount(false), 1);
  EXPECT_EQ(dashboardTabCount(true), 2);
  EXPECT_EQ(dashboardTabIndexAfter(1, 2), 1);
  EXPECT_EQ(dashboardTabIndexAfter(1, 1), 0);
  EXPECT_EQ(dashboardTabIndexAfter(0, 1), 0);
}

}  // namespace
}  // namespace tessarel
