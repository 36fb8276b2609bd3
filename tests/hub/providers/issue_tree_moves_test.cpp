/*
 * Checks how dragging an issue beside or under another one turns into PUT requests for order keys
 * and parent links. The fake backend applies each successful PUT to its stored issues, so the
 * moves within a test build on one another and their order matters. A helper clears the request
 * log, runs one move and returns its error text, or nothing on success; a second one lists the
 * PUTs of that move in the order they were sent.
 */
#include "hub/providers/issue_tree_moves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "platform/state/container_ref_provider.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::issue_tree_moves_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

// Without a parent the parentLineItem member is left out altogether, which is how a top-level
// issue looks here.
Json issueJson(const std::string& id, std::int64_t key, std::optional<std::string> parent = std::nullopt) {
  Json item = {{"id", id}, {"name", id}, {"lineItemType", "TASK"}, {"orderKey", key}};
  if (parent) item["parentLineItem"] = {{"id", *parent}};
  return item;
}

// A, B and C at the top (1000, 2000, 3000); P with X and Y keyed 1000 and 1001. A PUT applies its body to the
// stored issue, or answers 500 while `failing`.
class IssueTreeMovesTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueTreeMovesTest() {
    listed = Json::array({issueJson("A", 1000), issueJson("B", 2000), issueJson("C", 3000), issueJson("P", 4000),
                          issueJson("X", 1000, "P"), issueJson("Y", 1001, "P")});
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      // Read at each request, so a test can let the fixture load normally and make only the later
      // writes fail.
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      const std::string id = request.path.substr(std::string(kIssuesPath).size() + 1);
      for (Json& stored : listed) {
        if (stored["id"] != id) continue;
        const Json body = Json::parse(request.body);
        // Only the names under "remove" are used; the values sent with them are ignored. Removal
        // comes before "set", so a body with both for one member ends with the set value.
        if (body.contains("remove")) {
          for (const auto& [key, value] : body["remove"].items()) stored.erase(key);
        }
        if (body.contains("set")) stored.update(body["set"]);
        return FakeResponse{.status = 200, .body = stored.dump()};
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
    (void)tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    backend_.clearRequests();
  }
  // Gives the issue as the provider holds it now, with the key and parent left by earlier moves,
  // or null for an unknown id.
  IssueNotifier::Issue held(const std::string& id) {
    for (const auto& issue : *container_.read(issueProvider("p1")).value()) {
      if (issue->id == id) return issue;
    }
    return nullptr;
  }
  // Clearing first means that puts() afterwards reports this move alone.
  std::optional<std::string> beside(const std::string& dragged, const std::string& target, IssueDropPosition position) {
    backend_.clearRequests();
    return tessarel::test::runUntilComplete(moveIssueBeside(container_.read(tessarel::platform::containerRefProvider),
                                                            "p1", held(dragged), held(target), position));
  }
  // Each entry is the issue id, a space and the raw body, so the comparisons also pin the exact
  // JSON text.
  std::vector<std::string> puts() const {
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT")
        sent.push_back(request.path.substr(std::string(kIssuesPath).size() + 1) + " " + request.body);
    }
    return sent;
  }

  Json listed;
  bool failing = false;
};

TEST_F(IssueTreeMovesTest, ADropBesideARowTakesAKeyBetweenItsNeighboursOrRenumbersThemOneAfterAnother) {
  // C lands between A at 1000 and B at 2000 and takes the middle, 1500; no other issue is written.
  EXPECT_EQ(beside("C", "B", IssueDropPosition::above), std::nullopt);
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(C {"set":{"orderKey":1500}})"}));
  // Nothing follows P at 4000, so A gets that key plus 1000.
  EXPECT_EQ(beside("A", "P", IssueDropPosition::below), std::nullopt);
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(A {"set":{"orderKey":5000}})"})) << "below the last";
  // C now comes first with 1500, so B gets 1000 less, which is 500.
  EXPECT_EQ(beside("B", "C", IssueDropPosition::above), std::nullopt);
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(B {"set":{"orderKey":500}})"})) << "above the first";
}

TEST_F(IssueTreeMovesTest, ADropBetweenKeysWithNoRoomRenumbersAndMovesTheIssueToTheTargetsParent) {
  // No whole number lies between X at 1000 and Y at 1001, so the children are numbered in steps of
  // 1000: X keeps 1000 and needs no PUT, A gets 2000 and Y 3000. The new parent is written last,
  // after the keys.
  EXPECT_EQ(beside("A", "X", IssueDropPosition::below), std::nullopt);
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(A {"set":{"orderKey":2000}})", R"(Y {"set":{"orderKey":3000}})",
                                              R"(A {"set":{"parentLineItem":{"id":"P"}}})"}));
  EXPECT_EQ(beside("A", "B", IssueDropPosition::above), std::nullopt);
  // Going back to the top level removes the link, and the body names the parent being left.
  EXPECT_EQ(puts().back(), R"(A {"remove":{"parentLineItem":{"id":"P"}}})");
  EXPECT_EQ(beside("X", "B", IssueDropPosition::above), std::nullopt);
}

TEST_F(IssueTreeMovesTest, AFailedMoveNamesWhatFailed) {
  failing = true;
  // C and B are both at the top level, so this drop writes only a key, and the error speaks of
  // reordering.
  const std::optional<std::string> reorder = beside("C", "B", IssueDropPosition::above);
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder->rfind("Failed to reorder task: ", 0), 0u) << *reorder;
  // Dropping onto an issue changes the parent, so the failure is worded as a move.
  const std::optional<std::string> reparent = tessarel::test::runUntilComplete(
      moveIssueUnder(container_.read(tessarel::platform::containerRefProvider), "p1", held("C"), held("B")));
  ASSERT_TRUE(reparent);
  EXPECT_EQ(reparent->rfind("Failed to move task: ", 0), 0u) << *reparent;
}

}  // namespace
}  // namespace cadix::issue_tree_moves_test
