/*
 * Drives one IssueListViewState per test through lists built by the fixture and checks what it
 * derives from them: the status filter, the selection and the side pane. Each test hands over a
 * list with setIssues before it filters, selects or opens anything, because later lists are
 * compared with what the state already holds. A new list can therefore widen the filter, drop
 * selected ids or close the pane.
 */
#include "hub/providers/issue_list_view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hub/providers/issue_list_fixture.h"

namespace cadix {
namespace {

using test::idsOf;
using test::issueList;
using test::IssueSpec;
using S = tessarel::ProcessingStatus;

TEST(IssueListViewStateTest, AListOfOnlyClosedIssuesStartsUnfilteredAndALaterOpenStatusNarrowsToIt) {
  IssueListViewState state(SortOrder::updatedAtNewest);
  state.setIssues(issueList({{.id = "a", .status = S::succeeded}, {.id = "b", .status = S::archived}}));
  EXPECT_TRUE(state.filter().statuses.empty());
  EXPECT_EQ(state.filtered()->size(), 2u);
  // The filter was empty because no open status had been seen; inProgress is the first, so the
  // filter becomes that status alone and "a" drops out.
  state.setIssues(issueList({{.id = "a", .status = S::succeeded}, {.id = "c", .status = S::inProgress}}));
  EXPECT_EQ(state.filter().statuses, (std::vector<S>{S::inProgress}));
  EXPECT_EQ(idsOf(*state.filtered()), (std::vector<std::string>{"c"}));
}

TEST(IssueListViewStateTest, TheSameListObjectAgainChangesNothing) {
  IssueListViewState state(SortOrder::updatedAtNewest);
  const SharedIssueList issues = issueList({{.id = "a"}, {.id = "b"}});
  state.setIssues(issues);
  state.enterSelection("a");
  // An id absent from the list is accepted, which makes it a marker: it survives only if the next
  // setIssues does no pruning.
  state.enterSelection("gone");
  state.setIssues(issues);
  EXPECT_EQ(state.selectedIds(), (std::vector<std::string>{"a", "gone"}));
  state.setIssues(issueList({{.id = "a"}, {.id = "b"}}));
  EXPECT_EQ(state.selectedIds(), (std::vector<std::string>{"a"})) << "a new list drops ids no longer in it";
}

TEST(IssueListViewStateTest, SelectionStartsWithTheLongPressedIssueAndEndsWithTheLastOneToggledOff) {
  IssueListViewState state(SortOrder::updatedAtNewest);
  state.setIssues(issueList({{.id = "a"}, {.id = "b"}}));
  state.enterSelection("b");
  EXPECT_TRUE(state.selectionMode());
  state.toggleSelection("a");
  // The ids keep the order of picking, b then a, while selectedItems follows the list.
  EXPECT_EQ(state.selectedIds(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(idsOf(state.selectedItems()), (std::vector<std::string>{"a", "b"})) << "in list order";
  state.toggleSelection("b");
  state.toggleSelection("a");
  EXPECT_FALSE(state.selectionMode());
  state.enterSelection("a");
  state.exitSelection();
  EXPECT_FALSE(state.selectionMode());
  EXPECT_TRUE(state.selectedIds().empty());
}

TEST(IssueListViewStateTest, SelectAllTakesWhatPassesTheFiltersCollapsedChildrenIncluded) {
  IssueListViewState state(SortOrder::nameAZ);
  state.setIssues(issueList(
      {{.id = "r", .name = "roof"}, {.id = "r1", .name = "roof batten", .parent = "r"}, {.id = "s", .name = "slab"}}));
  state.setQuery("roof");
  // Collapsing hides r1 from the tree but not from the filter result, and selectAll works from the
  // latter.
  state.tree().collapseAll();
  state.enterSelection("r");
  state.selectAll();
  EXPECT_EQ(state.selectedIds(), (std::vector<std::string>{"r", "r1"})) << "not the hidden slab";
}

TEST(IssueListViewStateTest, ThePaneShowsFromNineHundredAndIsClampedBetweenItsBounds) {
  // The upper bound is the layout width less 374 and the lower is 320: 1200 gives 826 and 900
  // gives 526. At 600 the upper bound would be 226, so the lower one wins.
  const struct {
    double width;
    double layoutWidth;
    double clamped;
  } cases[] = {{100, 1200, 320}, {900, 1200, 826}, {480, 1200, 480}, {100, 900, 320},
               {900, 900, 526},  {500, 600, 320},  {200, 600, 320}};
  for (const auto& c : cases) {
    EXPECT_EQ(IssueListViewState::clampPaneWidth(c.width, c.layoutWidth), c.clamped)
        << c.width << " at " << c.layoutWidth;
  }
  IssueListViewState state(SortOrder::updatedAtNewest);
  state.setIssues(issueList({{.id = "a"}, {.id = "b"}}));
  EXPECT_FALSE(state.shownPaneWidth(1200)) << "no issue opened";
  state.openInPane("a", "p1");
  EXPECT_EQ(state.shownPaneWidth(900), 480);
  EXPECT_FALSE(state.shownPaneWidth(899.9));
  // The drag adds 100 to the starting 480, and 580 is exactly the bound for 954, so nothing is cut
  // off.
  state.resizePane(-100, 954);
  EXPECT_EQ(state.paneWidth(), 580) << "a drag to the left widens it";
  EXPECT_EQ(state.shownPaneWidth(900), 526) << "a narrower window shrinks only what shows";
  EXPECT_EQ(state.paneWidth(), 580);
}

TEST(IssueListViewStateTest, SelectionModeHidesThePaneAndItsIssueShowsAgainAfter) {
  IssueListViewState state(SortOrder::updatedAtNewest);
  state.setIssues(issueList({{.id = "a"}, {.id = "b"}}));
  state.openInPane("b", "p1");
  state.enterSelection("a");
  EXPECT_FALSE(state.shownPaneWidth(1200));
  state.exitSelection();
  EXPECT_EQ(state.paneIssueId(), "b");
  EXPECT_TRUE(state.shownPaneWidth(1200));
  state.setIssues(issueList({{.id = "a"}}));
  EXPECT_FALSE(state.paneIssueId()) << "its issue left the list";
}

TEST(IssueListViewStateTest, AUserChosenStatusFilterKeepsLaterStatusesOut) {
  IssueListViewState state(SortOrder::updatedAtNewest);
  state.setIssues(issueList({{.id = "a", .status = S::backlog}, {.id = "b", .status = S::inProgress}}));
  // The statuses come in the filter's own order, not that of the list, where backlog is first.
  EXPECT_EQ(state.filter().statuses, (std::vector<S>{S::inProgress, S::backlog}));
  state.chooseStatuses({S::backlog});
  // Without the explicit choice before it, the new draft status would be let into the filter.
  state.setIssues(issueList({{.id = "a", .status = S::backlog}, {.id = "c", .status = S::draft}}));
  EXPECT_EQ(state.filter().statuses, (std::vector<S>{S::backlog}));
  EXPECT_EQ(idsOf(*state.filtered()), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace cadix
