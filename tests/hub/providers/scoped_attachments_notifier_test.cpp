/*
 * Checks how the files attached to an issue and to everything below it are gathered into labelled
 * rows, first as a plain function over a list and then through the provider that watches a
 * project's issues. Parent links in the flat list decide what lies below the scope. The provider
 * tests share one fake backend whose list reply can be replaced between steps, so a rename and
 * then a failed reload can be followed from the issue list into the rows.
 */
#include "hub/providers/scoped_attachments_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::scoped_attachments_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;
using Issue = std::shared_ptr<tessarel::LineItem>;

// Builds the record from JSON, as a reply would. The parent is a stub holding an id and nothing
// else, so the code under test has to match parents by id. Each file uses one string as both id
// and name.
Issue issue(const std::string& id, std::optional<std::string> parent, std::vector<std::string> files,
            std::optional<std::string> name = std::nullopt) {
  Json object = {{"id", id}, {"attachments", Json::array()}};
  if (name) object["name"] = *name;
  if (parent) object["parentLineItem"] = {{"id", *parent}};
  for (const std::string& file : files) object["attachments"].push_back({{"id", file}, {"name", file}});
  return std::make_shared<tessarel::LineItem>(tessarel::LineItem::fromJson(object));
}

// Joins file name and group label, so one comparison covers row order, file and owning issue.
std::vector<std::string> describe(const std::vector<ProjectFileEntry>& rows) {
  std::vector<std::string> lines;
  for (const ProjectFileEntry& row : rows) lines.push_back(row.name() + " | " + row.groupLabel);
  return lines;
}

// The list holds a chain epic, t1, t2, an unrelated issue, and two issues that are each other's
// parent.
TEST(ScopedAttachmentRowsTest, TheSubtreesFilesComeEachUnderItsOwnIssueAndACycleEnds) {
  const std::vector<Issue> issues{
      issue("epic", std::nullopt, {}, "Roof"),   issue("t1", "epic", {"b.pdf"}, "Tarp"),
      issue("t2", "t1", {"A.pdf", "c.pdf"}),     issue("other", std::nullopt, {"z.pdf"}, "Other"),
      issue("loop1", "loop2", {"l1.pdf"}, "L1"), issue("loop2", "loop1", {"l2.pdf"}, "L2"),
  };
  // Rows follow the file names across issues: b.pdf comes first in the list but lands between the
  // two files of t2. An issue without a name is labelled Unnamed, and epic adds no row because it
  // has no files.
  EXPECT_EQ(describe(scopedAttachmentRows(issues, "epic")),
            (std::vector<std::string>{"A.pdf | Task: Unnamed", "b.pdf | Task: Tarp", "c.pdf | Task: Unnamed"}));
  // The scope's own files count, even when nothing lies below it.
  EXPECT_EQ(describe(scopedAttachmentRows(issues, "t2")),
            (std::vector<std::string>{"A.pdf | Task: Unnamed", "c.pdf | Task: Unnamed"}));
  // From loop1 the walk reaches loop2, whose child is loop1 again. Each is taken once, so the walk
  // ends.
  EXPECT_EQ(describe(scopedAttachmentRows(issues, "loop1")),
            (std::vector<std::string>{"l1.pdf | Task: L1", "l2.pdf | Task: L2"}));
  // A scope that is not in the list still collects its children.
  EXPECT_EQ(describe(scopedAttachmentRows({issue("c", "gone", {"x.pdf"}, "C")}, "gone")),
            (std::vector<std::string>{"x.pdf | Task: C"}));
  // Neither the id nor a child pointing to it is in the list, which gives no rows rather than an
  // error.
  EXPECT_TRUE(scopedAttachmentRows(issues, "nobody").empty());
}

TEST(ScopedAttachmentsKeyTest, EqualKeysHashAlikeAndBothPartsCount) {
  const ScopedAttachmentsKey key{"p1", "t1"};
  EXPECT_EQ(key, (ScopedAttachmentsKey{"p1", "t1"}));
  // Unordered containers rely on this: equal keys with different hashes could be stored twice or
  // not found.
  EXPECT_EQ(std::hash<ScopedAttachmentsKey>()(key), std::hash<ScopedAttachmentsKey>()({"p1", "t1"}));
  // The last key joins to the same text as the first, p1t1, yet must stay separate. The set
  // compares by equality, so a size of 4 holds even if two hashes collide.
  const std::unordered_set<ScopedAttachmentsKey> keys{key, {"p1", "t2"}, {"p2", "t1"}, {"p1t", "1"}};
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_EQ(toString(key), "p1/t1");
}

// Signs in and answers the list and the update for project p1.
class ScopedAttachmentsNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  ScopedAttachmentsNotifierTest() {
    // Reads listReply at the time of each request, so assigning a new reply affects the next fetch
    // without registering the route again.
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) { return listReply; });
    // The reply keeps the parent link and the file and changes just the name, so t1 still belongs
    // under epic and its label is what should differ.
    backend_.on("PUT", "/go-api/pm/projects/p1/issues/t1", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"id": "t1", "name": "Renamed", "parentLineItem": {"id": "epic"},
                                      "attachments": [{"id": "f1", "name": "b.pdf"}]})"};
    });
  }

  FakeResponse listReply{.status = 200, .body = R"([{"id": "epic", "name": "Roof"},
      {"id": "t1", "name": "Tarp", "parentLineItem": {"id": "epic"}, "attachments": [{"id": "f1", "name": "b.pdf"}]}])"};
};

TEST_F(ScopedAttachmentsNotifierTest, TheRowsAreCollectedAgainWhenTheProjectsIssuesChangeAndShareTheirFailure) {
  using Value = tessarel::platform::AsyncValue<std::vector<ProjectFileEntry>>;
  const auto& member = scopedAttachmentsProvider({"p1", "epic"});
  // Kept in a variable so that the subscription lasts for the whole test while the issues change
  // underneath it.
  auto watching = container_.listen(member, [](const Value*, const Value&) {});
  EXPECT_EQ(describe(runUntilComplete(container_.future(member))), (std::vector<std::string>{"b.pdf | Task: Tarp"}));

  IssueNotifier& issues = container_.notifier(issueProvider("p1"));
  // Copies the shared pointer to t1, the second issue in the reply, so the record outlives any
  // replacement of the list.
  const auto held = container_.read(issueProvider("p1")).value()->at(1);
  runUntilComplete(issues.updateIssue(held, Json{{"name", "Renamed"}}));
  // The rows are rebuilt after the update, so the state is polled. A value can still be the old
  // one during a reload, hence the check that loading has ended.
  ASSERT_TRUE(runLoopUntil([this, &member] {
    const Value& state = container_.read(member);
    return state.hasValue() && !state.isLoading() &&
           describe(*state.value()) == std::vector<std::string>{"b.pdf | Task: Renamed"};
  }));

  // The status is a success but the body is an object where a list is expected. The failure has to
  // come from reading the reply, and it must reach the rows as an error instead of leaving them
  // stale.
  listReply = FakeResponse{.status = 200, .body = "{}"};
  runUntilComplete(issues.refresh());
  ASSERT_TRUE(runLoopUntil([this, &member] { return container_.read(member).hasError(); }));
}

}  // namespace
}  // namespace cadix::scoped_attachments_notifier_test
