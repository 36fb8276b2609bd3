/*
 * Covers the parts behind an issue's scoped tabs: collecting its descendants from a flat list, the
 * fixed set of tabs, and what happens when a child is created inside the scope. The list and tab
 * checks run on plain values. The creation checks use a fake backend, first loading the root and
 * the project list and then recording which requests the refresh sends and in what order.
 */
#include "hub/providers/scoped_issue_tabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::scoped_issue_tabs_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;
using Issue = std::shared_ptr<tessarel::LineItem>;

// "id" or "id<parent" entries, in list order.
std::vector<Issue> issueList(const std::vector<std::string>& entries) {
  std::vector<Issue> issues;
  for (const std::string& entry : entries) {
    // An entry without the separator has no parent. In that case substr() receives npos as its
    // length and takes the whole entry as the id.
    const auto split = entry.find('<');
    auto issue = std::make_shared<tessarel::LineItem>(entry.substr(0, split));
    // The parent is a new object with just an id, never the listed issue itself, so links can be
    // followed only by comparing ids.
    if (split != std::string::npos)
      issue->parentLineItem = std::make_shared<tessarel::LineItem>(entry.substr(split + 1));
    issues.push_back(issue);
  }
  return issues;
}

// A missing id becomes an empty string, which keeps the positions in step with the list.
std::vector<std::string> idsOf(const std::vector<Issue>& issues) {
  std::vector<std::string> ids;
  for (const Issue& issue : issues) ids.push_back(issue->id.value_or(""));
  return ids;
}

TEST(ScopedIssueTabsTest, TheSubtreeListsChildrenBeforeGrandchildrenEachOnceByTheListsParentLinks) {
  // In the first row g1 is listed before its parent c1, yet c1 and c2 come out first and g1 and g2
  // follow: the order is by level, then by list position. In the cycle rows an issue already taken
  // is skipped, and the root never appears in its own subtree.
  const struct {
    const char* label;
    std::vector<std::string> list;
    std::vector<std::string> subtree;
  } cases[] = {
      {"grandchildren after every child, list order inside a level",
       {"g1<c1", "c1<r", "x", "c2<r", "g2<c2", "r"},
       {"c1", "c2", "g1", "g2"}},
      {"a parent cycle back to the root neither repeats nor loops", {"a<r", "r<b", "b<a"}, {"a", "b"}},
      {"a cycle below the root", {"a<r", "b<a", "a2<b", "b2<a2", "b<b2"}, {"a", "b", "a2", "b2"}},
      {"issues without a parent are no one's children", {"x", "y", "c<r"}, {"c"}},
      {"an issue listed twice counts once", {"c<r", "c<r"}, {"c"}},
      {"no children", {"r", "x"}, {}},
  };
  // A separate object from any r in the lists, so it too is matched by id. Some rows leave r out
  // altogether and still find its children.
  tessarel::LineItem root("r");
  // The root's nested children are not what the subtree follows.
  root.childLineItems = issueList({"nested"});
  for (const auto& c : cases) EXPECT_EQ(idsOf(collectDescendants(root, issueList(c.list))), c.subtree) << c.label;
}

TEST(ScopedIssueTabsTest, SixFixedTabsOpenOnTheOverviewAndAddItemFloatsOverTheListOnly) {
  std::vector<std::string> keys;
  // A tab's position is its index elsewhere, so the order of the keys matters as much as the keys.
  for (const ScopedTab& tab : scopedTabs()) keys.push_back(tab.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"tab_scoped_overview", "tab_scoped_list", "tab_scoped_board",
                                            "tab_scoped_flow", "tab_scoped_gantt", "tab_scoped_files"}));
  EXPECT_EQ(std::string(scopedTabs()[kScopedListTab].label), "List");
  // Walks all six indexes, as the button must show on index 1, the list, and stay hidden on the
  // other five.
  for (int tab = 0; tab < 6; ++tab) EXPECT_EQ(scopedAddItemShown(tab), tab == 1) << tab;
  // The limit is exclusive: a width of 640 already fits without scrolling.
  EXPECT_TRUE(scopedTabBarScrolls(639));
  EXPECT_FALSE(scopedTabBarScrolls(640));
}

// The list reply already contains c under r, while the reply for r alone carries no children. A
// child found on the root after creation was therefore added locally.
class ScopedIssueCreateTest : public tessarel::test::SignedInBackendTest {
 protected:
  ScopedIssueCreateTest() {
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([{"id":"r"},{"id":"c","parentLineItem":{"id":"r"}}])"};
    });
    backend_.on("GET", "/go-api/pm/issues/r", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"id":"r","name":"Sprint 4","lineItemType":"SPRINT"})"};
    });
  }
};

// No project has been fetched here. The result must still be usable as the target of a new child,
// so it carries the id, and the name stays unset rather than invented.
TEST_F(ScopedIssueCreateTest, BeforeTheProjectsLoadTheChildGoesToARecordCarryingOnlyTheId) {
  const auto project = scopedCreateProject(container_, "p1");
  ASSERT_TRUE(project);
  EXPECT_EQ(project->id, "p1");
  EXPECT_FALSE(project->name);
}

TEST_F(ScopedIssueCreateTest, ACreatedChildJoinsTheRootThenTheListAndAfterItTheRootFetchAgain) {
  (void)runUntilComplete(container_.future(issueDetailProvider("r")));
  (void)runUntilComplete(container_.future(issueProvider("p1")));
  // Copies the shared pointer, so the checks below look at this same object even if the refetch
  // puts a new one in the provider.
  const Issue root = *container_.read(issueDetailProvider("r")).value();
  // Forgets the two loading requests, leaving just those sent by the refresh.
  backend_.clearRequests();
  auto created = std::make_shared<tessarel::LineItem>("c");
  runUntilComplete(refreshAfterScopedCreate(container_, root, created, "p1"));
  ASSERT_EQ(root->childLineItems.size(), 1u);
  std::vector<std::string> paths;
  for (const FakeRequest& request : backend_.requests()) paths.push_back(request.method + " " + request.path);
  // The comparison fixes both order and number: the project list is fetched once, then the root
  // once.
  EXPECT_EQ(paths, (std::vector<std::string>{"GET /go-api/pm/projects/p1/issues", "GET /go-api/pm/issues/r"}));
}

}  // namespace
}  // namespace cadix::scoped_issue_tabs_test
