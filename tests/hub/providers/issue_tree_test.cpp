/*
 * Tests how a flat list of issues becomes the ordered rows of a tree drawn as cards. Setting the
 * issues sorts siblings, finds the roots and lays out the visible rows; toggling, collapsing or
 * expanding then changes which rows show. The expanded state belongs to the tree and lasts from
 * one list to the next, so several tests make their calls in sequence on a single tree.
 */
#include "hub/providers/issue_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hub/providers/issue_list_fixture.h"

namespace cadix {
namespace {

using test::idsOf;
using test::issueList;
using test::IssueSpec;

// "id@depth" per row, with "|" before a card's first row after the first card.
std::string describe(const IssueTree& tree) {
  std::string text;
  for (const IssueTreeRow& row : tree.rows()) {
    // The empty-text check keeps a separator from appearing before the first row, whatever its gap
    // flag says.
    if (!text.empty()) text += row.gapAbove ? " | " : " ";
    text += row.issue->id.value_or("?") + "@" + std::to_string(row.depth);
  }
  return text;
}

TEST(IssueTreeTest, SiblingsFollowEachOrderWithWhatLacksTheDateOrKeyLast) {
  // The issue "none" has neither a day nor a key, so it must come last in the orders that use
  // them. Its capital C sits between b and d by name, which holds only if case is ignored.
  const SharedIssueList siblings = issueList({{.id = "old", .name = "b", .updatedDay = 2, .orderKey = 30},
                                              {.id = "none", .name = "C"},
                                              {.id = "new", .name = "a", .updatedDay = 9, .orderKey = 10},
                                              {.id = "mid", .name = "d", .updatedDay = 5, .orderKey = 20}});
  const struct {
    SortOrder order;
    std::vector<std::string> ids;
  } cases[] = {{SortOrder::updatedAtNewest, {"new", "mid", "old", "none"}},
               {SortOrder::defaultOrder, {"new", "mid", "old", "none"}},
               {SortOrder::nameAZ, {"new", "old", "none", "mid"}},
               {SortOrder::nameZA, {"mid", "none", "old", "new"}},
               {SortOrder::starredFirst, {"mid", "none", "old", "new"}}};
  for (const auto& c : cases) {
    // Sorting works in place, so each case starts from a fresh copy in the original order.
    IssueList list = *siblings;
    sortIssueSiblings(list, c.order);
    EXPECT_EQ(idsOf(list), c.ids) << sortOrderTitle(c.order);
  }
}

TEST(IssueTreeTest, RootsAreIssuesWithoutAParentInTheListAndCardsAreMadeOfRowPieces) {
  IssueTree tree;
  tree.setIssues(issueList({{.id = "A", .name = "a"},
                            {.id = "A1", .name = "a1", .parent = "A"},
                            {.id = "A1x", .name = "a1x", .parent = "A1"},
                            {.id = "A2", .name = "a2", .parent = "A"},
                            {.id = "B", .name = "b", .parent = "not-here"}}),
                 SortOrder::nameAZ);
  // B names a parent that is not in the list, so it becomes a root with a card of its own.
  EXPECT_EQ(describe(tree), "A@0 A1@1 A1x@2 A2@1 | B@0");
  std::vector<IssueCardPiece> pieces;
  for (const auto& row : tree.rows()) pieces.push_back(row.piece);
  EXPECT_EQ(pieces, (std::vector<IssueCardPiece>{IssueCardPiece::top, IssueCardPiece::middle, IssueCardPiece::middle,
                                                 IssueCardPiece::bottom, IssueCardPiece::single}));
  // The root is the top of the whole card: for A1x that is A, not its direct parent A1.
  EXPECT_EQ(tree.rows()[2].root->id, "A");
  EXPECT_TRUE(tree.rows()[1].hasChildren);
  EXPECT_FALSE(tree.rows()[3].hasChildren);
}

TEST(IssueTreeTest, ParentsStartExpandedAndOneFirstSeenInALaterListStartsCollapsed) {
  IssueTree tree;
  tree.setIssues(issueList({{.id = "A"}, {.id = "A1", .parent = "A"}, {.id = "B"}}), SortOrder::nameAZ);
  EXPECT_EQ(describe(tree), "A@0 A1@1 | B@0");
  tree.setIssues(issueList({{.id = "A"}, {.id = "A1", .parent = "A"}, {.id = "B"}, {.id = "B1", .parent = "B"}}),
                 SortOrder::nameAZ);
  // B was already known, but as an issue without children, so its first child does not open it.
  EXPECT_EQ(describe(tree), "A@0 A1@1 | B@0") << "B is new as a parent";
  EXPECT_TRUE(tree.rows()[2].hasChildren);
  EXPECT_FALSE(tree.rows()[2].expanded);
  tree.toggleExpanded("B");
  EXPECT_EQ(describe(tree), "A@0 A1@1 | B@0 B1@1");
  tree.collapseAll();
  EXPECT_EQ(describe(tree), "A@0 | B@0");
  tree.expandAll();
  EXPECT_EQ(describe(tree), "A@0 A1@1 | B@0 B1@1");
  tree.toggleExpanded("A");
  // The same issues in reverse name order: A stays closed and B stays open.
  tree.setIssues(tree.issues(), SortOrder::nameZA);
  EXPECT_EQ(describe(tree), "B@0 B1@1 | A@0") << "a new order keeps what the user collapsed";
}

TEST(IssueTreeTest, ParentLinksInACircleShowEachIssueOnceUnderTheFirstOfThem) {
  const SharedIssueList issues = issueList({{.id = "x"}, {.id = "y"}, {.id = "z"}});
  // x under z, y under x, z under y: no root at all.
  const auto& [x, y, z] = std::tie((*issues)[0], (*issues)[1], (*issues)[2]);
  x->parentLineItem = z;
  y->parentLineItem = x;
  z->parentLineItem = y;
  IssueTree tree;
  tree.setIssues(issues, SortOrder::nameAZ);
  // With no root to start from, the walk begins at x, the first in the list, goes on to y and z,
  // and stops there because z's child x has already been shown.
  EXPECT_EQ(describe(tree), "x@0 y@1 z@2");
  // Opens the ring again, since links that own their target would otherwise keep the three issues
  // alive.
  x->parentLineItem.reset();
}

}  // namespace
}  // namespace cadix
