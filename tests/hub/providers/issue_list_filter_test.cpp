/*
 * Checks how a list of issues is narrowed and sorted for a tree view and for a flat view, and how
 * the status and assignee choices are gathered from it. The tree keeps the ancestors of a match so
 * that it stays reachable, while the flat list returns just the matches. The tests compare ids in
 * order, and compare the list pointer itself where nothing should be rebuilt.
 */
#include "hub/providers/issue_list_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hub/providers/issue_list_fixture.h"

namespace cadix {
namespace {

using tessarel::ProcessingStatus;
using test::idsOf;
using test::issueList;
using test::IssueSpec;

// Root R with child C and grandchild G, a second root S, and O whose parent is not in the list.
SharedIssueList family() {
  // G, S and O have no assignee, which the unassigned cases rely on. The parent named by O cannot
  // be found, so O has no chain above it to keep.
  return issueList({{.id = "R", .name = "Roof frame", .assignees = {"u1"}},
                    {.id = "C", .name = "Trusses", .parent = "R", .assignees = {"u2"}},
                    {.id = "G", .name = "Gable ends", .parent = "C", .assignees = {}},
                    {.id = "S", .name = "Slab pour", .status = ProcessingStatus::inProgress},
                    {.id = "O", .name = "Orphan flashing", .status = ProcessingStatus::succeeded, .parent = "gone"}});
}

// A query is trimmed and ignores case, so "  GABLE " finds "Gable ends". With unassigned alone, G,
// S and O match, and R and C appear only as G's ancestors. Adding the backlog status removes S and
// O, which have other statuses, and leaves R, C and G.
TEST(IssueListFilterTest, TheTreeKeepsTheChainAboveAMatchAndHidesTheDescendantsOfAMatch) {
  const struct {
    const char* label;
    IssueListFilter filter;
    std::vector<std::string> shown;
  } cases[] = {
      {"only a grandchild matches", {.query = "  GABLE "}, {"R", "C", "G"}},
      {"only a root matches", {.query = "roof"}, {"R"}},
      {"a middle issue matches", {.query = "truss"}, {"R", "C"}},
      {"nothing matches", {.query = "zzz"}, {}},
      {"a status keeps the chain", {.statuses = {ProcessingStatus::succeeded}}, {"O"}},
      {"an assignee", {.assigneeIds = {"u2"}}, {"R", "C"}},
      {"unassigned", {.includeUnassigned = true}, {"R", "C", "G", "S", "O"}},
      {"unassigned with a status",
       {.statuses = {ProcessingStatus::backlog}, .includeUnassigned = true},
       {"R", "C", "G"}},
      {"an assignee or unassigned", {.assigneeIds = {"u1"}, .includeUnassigned = true}, {"R", "C", "G", "S", "O"}},
  };
  const SharedIssueList issues = family();
  for (const auto& c : cases) {
    EXPECT_EQ(idsOf(*treeFilteredIssues(issues, c.filter)), c.shown) << c.label;
  }
}

// The nested C has no children of its own, so a walk that trusted the nested record would stop
// there and miss G. The link has to be picked up from the full list.
TEST(IssueListFilterTest, ANestedChildSentAsABareReferenceStillLeadsToItsMatchingChildren) {
  const SharedIssueList issues = family();
  // As the server nests them: the root's child carries its id and nothing more.
  (*issues)[0]->childLineItems = {std::make_shared<tessarel::LineItem>("C")};
  EXPECT_EQ(idsOf(*treeFilteredIssues(issues, {.query = "gable"})), (std::vector<std::string>{"R", "C", "G"}));
}

// These compare shared pointers, so equality means the same list object and not an equal copy. A
// query of blanks counts as no query, and a sort order makes the flat view build a new list but
// not the tree.
TEST(IssueListFilterTest, NothingNarrowingHandsBackTheVeryListAndASortAloneStillDoesForTheTree) {
  const SharedIssueList issues = family();
  EXPECT_EQ(treeFilteredIssues(issues, {}), issues);
  EXPECT_EQ(treeFilteredIssues(issues, {.query = "   ", .sortOrder = SortOrder::nameZA}), issues);
  EXPECT_EQ(flatFilteredIssues(issues, {}), issues) << "the builder gets the host's own object";
  EXPECT_NE(flatFilteredIssues(issues, {.sortOrder = SortOrder::nameAZ}), issues);
}

TEST(IssueListFilterTest, TheFlatListKeepsTheHostsOrderByDefaultAndSortsEveryOtherOrderByName) {
  const SharedIssueList issues = issueList({{.id = "b", .name = "beta"},
                                            {.id = "A", .name = "Alpha"},
                                            {.id = "n", .name = std::nullopt},
                                            {.id = "g", .name = "gamma"}});
  (*issues)[2]->name.reset();
  // An issue without a name sorts before the named ones in A to Z and after them in Z to A. The
  // update and starred orders give the same result as Z to A here, since these too sort by name.
  const struct {
    SortOrder order;
    std::vector<std::string> ids;
  } cases[] = {{SortOrder::defaultOrder, {"b", "A", "n", "g"}},
               {SortOrder::nameAZ, {"n", "A", "b", "g"}},
               {SortOrder::nameZA, {"g", "b", "A", "n"}},
               {SortOrder::updatedAtNewest, {"g", "b", "A", "n"}},
               {SortOrder::starredFirst, {"g", "b", "A", "n"}}};
  for (const auto& c : cases) {
    // The default status flag is on while no status is set, and all four issues still come back:
    // the flag narrows nothing by itself.
    EXPECT_EQ(idsOf(*flatFilteredIssues(issues, {.query = "", .sortOrder = c.order, .defaultStatusActive = true})),
              c.ids)
        << sortOrderTitle(c.order);
  }
  // The query keeps the host's order and matches anywhere in the name, so "beta", "Alpha" and
  // "gamma" stay and the nameless issue drops out.
  EXPECT_EQ(idsOf(*flatFilteredIssues(issues, {.query = "a", .sortOrder = SortOrder::defaultOrder})),
            (std::vector<std::string>{"b", "A", "g"}));
}

// One filter goes through every step in turn. Widening keeps the statuses already there, skips
// repeats and closed ones, and appends the rest: in progress, then not started and backlog. An
// explicit choice switches the default flag off, after which widening does nothing.
TEST(IssueListFilterTest, TheDefaultStatusFilterLeavesOutTheClosedOnesAndWidensUntilTheUserChooses) {
  using S = ProcessingStatus;
  IssueListFilter filter;
  filter.applyDefaultStatuses({S::succeeded, S::cancelled, S::archived, S::rejected});
  EXPECT_TRUE(filter.statuses.empty()) << "only closed issues: unfiltered";
  filter.widenDefaultStatuses({S::inProgress, S::succeeded});
  EXPECT_EQ(filter.statuses, (std::vector<S>{S::inProgress})) << "exactly the open ones";
  filter.widenDefaultStatuses({S::notStarted, S::inProgress, S::backlog});
  EXPECT_EQ(filter.statuses, (std::vector<S>{S::inProgress, S::notStarted, S::backlog})) << "appended in order";
  filter.chooseStatuses({S::backlog});
  filter.widenDefaultStatuses({S::draft, S::backlog});
  EXPECT_EQ(filter.statuses, (std::vector<S>{S::backlog})) << "a chosen filter keeps new statuses out";
  EXPECT_FALSE(filter.defaultStatusActive);
}

TEST(IssueListFilterTest, StatusOptionsFollowTheDeclarationOrderAndOnlyTheTreeWalksNestedChildren) {
  using S = ProcessingStatus;
  const SharedIssueList issues = issueList(
      {{.id = "r", .status = S::backlog}, {.id = "x", .status = std::nullopt}, {.id = "a", .status = S::inProgress}});
  // The draft status exists only on this nested child, so it tells the two walks apart. The issue
  // without a status adds no option.
  auto hidden = std::make_shared<tessarel::LineItem>("h");
  hidden->status = S::draft;
  (*issues)[0]->childLineItems.push_back(hidden);
  // A child list that leads back to its parent is walked once.
  (*issues)[0]->childLineItems.push_back((*issues)[0]);
  EXPECT_EQ(issueStatusOptions(*issues, true), (std::vector<S>{S::inProgress, S::draft, S::backlog}));
  // The root now holds a shared pointer to itself, and such a cycle never frees itself. Its child
  // list is therefore emptied once both option lists have been checked.
  EXPECT_EQ(issueStatusOptions(*issues, false), (std::vector<S>{S::inProgress, S::backlog}));
  (*issues)[0]->childLineItems.clear();
}

// The names compared are "ann zed", "bob" and, for the person without a name, the e-mail address,
// which gives that order. Both records with id u1 collapse into one entry, and pointer equality
// shows which of the two was kept.
TEST(IssueListFilterTest, AssigneeOptionsAreDistinctByIdAndOrderedByLowerCasedName) {
  auto ann = std::make_shared<tessarel::User>("u1", "ann@example.com", "ann", "Zed");
  auto annAgain = std::make_shared<tessarel::User>("u1", "ann@example.com", "Ann", "Zed");
  auto bob = std::make_shared<tessarel::User>("u2", "bob@example.com", "Bob", std::nullopt);
  auto mailOnly = std::make_shared<tessarel::User>("u3", "cy@example.com");
  const SharedIssueList issues = issueList({{.id = "a"}, {.id = "b"}});
  (*issues)[0]->assignedUser = {mailOnly, ann};
  (*issues)[1]->assignedUser = {bob, annAgain};
  const auto options = issueAssigneeOptions(*issues, true);
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0], annAgain) << "the later record of a repeated id";
  EXPECT_EQ(options[1], bob);
  EXPECT_EQ(options[2], mailOnly) << "named by the e-mail";
}

// Compares the titles as well as the order, so adding, renaming or moving a sort order must be
// matched here.
TEST(IssueListFilterTest, TheSortListOffersFiveOrdersInDeclarationOrder) {
  std::vector<std::string> titles;
  for (SortOrder order : sortOrders()) titles.emplace_back(sortOrderTitle(order));
  EXPECT_EQ(titles, (std::vector<std::string>{"Updated (newest first)", "Default order", "Name A\u2192Z",
                                              "Name Z\u2192A", "Starred first"}));
}

}  // namespace
}  // namespace cadix
