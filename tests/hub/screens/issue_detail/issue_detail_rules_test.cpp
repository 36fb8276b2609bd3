/*
 * Checks the plain rules behind the issue detail page: which kind of page an issue gets, its
 * breadcrumb, its progress count and its fallback texts. Issues are built from JSON, nested
 * parents and children included, and handed straight to the rules, so no window or backend is
 * involved. The cycle test links its issues by hand, since nested JSON can't refer back to itself.
 */
#include "hub/screens/issue_detail/issue_detail_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

using tessarel::Json;
using tessarel::LineItem;

std::shared_ptr<LineItem> issueOf(Json json) { return std::make_shared<LineItem>(LineItem::fromJson(json)); }

// An issue without an id shows up as an empty string, so a crumb is never silently dropped from
// the comparison.
std::vector<std::string> crumbIds(const LineItem& issue) {
  std::vector<std::string> ids;
  for (const auto& crumb : issueBreadcrumb(issue)) ids.push_back(crumb->id.value_or(""));
  return ids;
}

TEST(IssueDetailRulesTest, ThePageIsTheTabbedViewWithChildrenTheSprintPageForAChildlessSprintElseTheBody) {
  // Children decide before the type does: the first row is a plain task and still gets the tabs.
  // The type matters once there are no children, and then just for a sprint.
  const struct {
    const char* label;
    Json issue;
    IssuePageKind kind;
  } cases[] = {
      {"a task with sub-tasks",
       {{"id", "t"}, {"lineItemType", "TASK"}, {"childLineItems", {{{"id", "s"}}}}},
       IssuePageKind::tabbedView},
      {"a childless sprint", {{"id", "s"}, {"lineItemType", "SPRINT"}}, IssuePageKind::sprintLeaf},
      {"a childless epic", {{"id", "e"}, {"lineItemType", "EPIC"}}, IssuePageKind::body},
      {"no type", {{"id", "n"}}, IssuePageKind::body},
  };
  for (const auto& c : cases) EXPECT_EQ(issuePageKindFor(*issueOf(c.issue)), c.kind) << c.label;
  EXPECT_FALSE(issueDetailIsWide(959));
  EXPECT_TRUE(issueDetailIsWide(960)) << "exactly 960 has the sidebar";
}

TEST(IssueDetailRulesTest, CrumbsAreTheContainerAncestorsTopFirstSkippingTasksAndBugs) {
  const auto sub = issueOf({{"id", "sub"},
                            {"lineItemType", "TASK"},
                            {"parentLineItem",
                             {{"id", "task"},
                              {"lineItemType", "TASK"},
                              {"parentLineItem",
                               {{"id", "story"},
                                {"lineItemType", "STORY"},
                                {"parentLineItem", {{"id", "epic"}, {"lineItemType", "EPIC"}}}}}}}});
  // The walk goes up from "sub": "task" is skipped, "story" and "epic" are kept, and the result is
  // turned round so the top comes first. The issue itself is not a crumb.
  EXPECT_EQ(crumbIds(*sub), (std::vector<std::string>{"epic", "story"}));
  const auto underTasks =
      issueOf({{"id", "a"},
               {"parentLineItem",
                {{"id", "b"}, {"lineItemType", "BUG"}, {"parentLineItem", {{"id", "c"}, {"lineItemType", "TASK"}}}}}});
  EXPECT_TRUE(crumbIds(*underTasks).empty());
}

TEST(IssueDetailRulesTest, TheCrumbWalkEndsAtACycle) {
  auto issue = issueOf({{"id", "x"}, {"lineItemType", "TASK"}});
  auto story = issueOf({{"id", "s"}, {"lineItemType", "STORY"}});
  auto epic = issueOf({{"id", "e"}, {"lineItemType", "EPIC"}});
  issue->parentLineItem = story;
  story->parentLineItem = epic;
  // Closes the loop x, s, e, s. The walk has to stop when it meets "s" again, or it would never
  // return.
  epic->parentLineItem = story;
  EXPECT_EQ(crumbIds(*issue), (std::vector<std::string>{"e", "s"}));
  // Another object with the same id as the open issue. As an EPIC it would count as a crumb, so
  // its absence shows that the walk compares ids and not pointers.
  auto copyOfIssue = issueOf({{"id", "x"}, {"lineItemType", "EPIC"}});
  epic->parentLineItem = copyOfIssue;
  EXPECT_EQ(crumbIds(*issue), (std::vector<std::string>{"e", "s"})) << "the open issue met again by id";
}

TEST(IssueDetailRulesTest, ProgressCountsDirectChildrenAndTheTextsFallBack) {
  const auto bug = issueOf(
      {{"id", "b"},
       {"lineItemType", "BUG"},
       {"childLineItems",
        {{{"id", "1"}, {"status", "APPROVED"}},
         {{"id", "2"}, {"status", "IN_PROGRESS"}, {"childLineItems", {{{"id", "3"}, {"status", "SUCCEEDED"}}}}}}}});
  // Child "1" is APPROVED and counts as done, child "2" is not. Grandchild "3" has SUCCEEDED but
  // is no direct child, so the result is 1 of 2 and not 2 of 3.
  EXPECT_EQ(childProgressOf(*bug), (ChildProgress{1, 2}));
  EXPECT_EQ(childProgressText(childProgressOf(*bug)), "1 / 2");
  const auto bare = issueOf({{"id", "n"}});
  EXPECT_EQ(issueNameText(*bare), "Unnamed issue");
  EXPECT_EQ(issuePageTitle(*bare), "Issue");
  EXPECT_EQ(issuePageTitle(*bare, IssuePageKind::tabbedView), "Details");
  EXPECT_EQ(issuePageTitle(*bare, IssuePageKind::sprintLeaf), "Sprint");
  EXPECT_EQ(issuePageTitle(*bare, IssuePageKind::body), "Issue");
  EXPECT_EQ(issuePageTitle(*issueOf({{"id", "s"}, {"name", "Sprint 4"}}), IssuePageKind::sprintLeaf), "Sprint 4");
  EXPECT_EQ(relatedIssueName(*bare), "Unnamed");
  EXPECT_EQ(issueTypeText(*bare), "TASK");
  EXPECT_TRUE(issueTracksTime(*bug));
  // A bug tracks time but shows no progress, even though this one has children to count.
  EXPECT_FALSE(issueShowsProgress(*bug));
  EXPECT_TRUE(issueShowsProgress(*issueOf({{"id", "m"}, {"lineItemType", "MILESTONE"}})));
  EXPECT_FALSE(issueTracksTime(*issueOf({{"id", "q"}, {"lineItemType", "MATERIAL"}})));
}

}  // namespace
}  // namespace cadix
