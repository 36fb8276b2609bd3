/*
 * Runs batch status changes and deletes over a selection of issues, against a backend that really
 * applies them to its own list. A test fills that list, loads it through the issue provider,
 * selects every issue and starts the batch; afterwards it compares the requests sent, the single
 * notice and the statuses the provider holds. Because the backend keeps its own copy, a reload
 * shows what was stored and not merely what the client assumed. The recorded requests are cleared
 * after loading, so that the counts cover the batch alone.
 */
#include "hub/providers/issue_batch_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::issue_batch_controller_test {
namespace {

using tessarel::Json;
using tessarel::ProcessingStatus;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// The list is read under its project, while single issues are written on a path without one, so
// reads and writes are counted apart.
constexpr const char* kListPath = "/go-api/pm/projects/p1/issues";
constexpr const char* kIssuePath = "/go-api/pm/issues/";

// Project "p1" whose issues the backend keeps: a PUT on the project-independent path sets the status it carries, a
// DELETE drops the issue; `failing` answers 500 on every try, and `hold`, when set, holds every answer back.
class IssueBatchControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueBatchControllerTest() {
    backend_.on("GET", kListPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    for (const auto& [method, prefix] : {std::pair{"PUT", kIssuePath}, std::pair{"DELETE", kIssuePath}}) {
      // One handler serves both methods and tells them apart by the request. It looks at failing
      // and hold on arrival, so both can be set after the list has loaded.
      backend_.onPrefix(method, prefix, [this](const FakeRequest& request) {
        // The id is whatever follows the last slash: "/go-api/pm/issues/i2" gives "i2".
        const std::string id = request.path.substr(request.path.rfind('/') + 1);
        FakeResponse response{.status = 200, .body = "{}", .hold = hold};
        // Answers before the stored list is touched, so the failing issue still has its old status
        // when the list is fetched again.
        if (failing == id) {
          response.status = 500;
          response.body = R"({"message": "storage down"})";
          return response;
        }
        for (auto entry = listed.begin(); entry != listed.end(); ++entry) {
          if ((*entry)["id"] != id) continue;
          if (request.method == "DELETE") {
            listed.erase(entry);
            response.status = 204;
            response.body.clear();
          } else {
            (*entry)["status"] = Json::parse(request.body)["set"]["status"];
            response.body = entry->dump();
          }
          // The loop has to stop here, since erasing an entry makes the iterator unusable.
          break;
        }
        return response;
      });
    }
  }

  void list(int count) {
    listed = Json::array();
    for (int i = 1; i <= count; ++i) {
      // Ids count from 1, so list(3) gives i1, i2 and i3, each in BACKLOG.
      listed.push_back({{"id", "i" + std::to_string(i)}, {"name", "Issue"}, {"status", "BACKLOG"}});
    }
  }
  // The list as the screen that runs the batch shows it: watched.
  IssueNotifier::Issues loaded() {
    using Shown = tessarel::platform::AsyncValue<IssueNotifier::Issues>;
    // Kept in a member so that the list stays watched for the rest of the test and not just during
    // this call.
    shown_ = container_.listen(issueProvider("p1"), [](const Shown*, const Shown&) {});
    return tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
  }
  std::vector<std::string> sent(const std::string& method) const {
    std::vector<std::string> lines;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method) lines.push_back(request.path + (request.body.empty() ? "" : " " + request.body));
    }
    return lines;
  }
  std::size_t listReads() const { return backend_.requestCount("GET", kListPath); }
  std::vector<std::string> heldStatuses() {
    std::vector<std::string> statuses;
    // Needs a list to be held, so loaded() has to run first. An issue without a status is written
    // as BACKLOG.
    for (const auto& issue : *container_.read(issueProvider("p1")).value()) {
      statuses.push_back(*issue->id + " " + std::string(issue->status.value_or(ProcessingStatus::backlog).toJson()));
    }
    return statuses;
  }

  // The list shown with every one of `issues` selected.
  void select(const IssueNotifier::Issues& issues) {
    controller->update([&issues](IssueListViewState& state) {
      // The copied list shares its issue records with the caller's, which lets a test see the
      // stamp that a delete puts on them.
      state.setIssues(std::make_shared<const IssueList>(issues));
      for (const auto& issue : issues) state.enterSelection(issue->id.value_or(""));
    });
  }
  tessarel::platform::Future<void> setStatus(ProcessingStatus status) {
    return controller->setSelectedStatus(status, projectIdFor);
  }
  // The outcome the list shown would toast, once.
  std::optional<ControllerNotice> outcome() {
    // More than one notice fails the test, though the first is still returned for the caller's own
    // check.
    std::vector<ControllerNotice> said = controller->takeNotices();
    EXPECT_LE(said.size(), 1u);
    if (said.empty()) return std::nullopt;
    return said.front();
  }

  // Every issue is assigned to p1, the one project whose list these tests watch and count reads
  // of.
  const IssueBatchController::ProjectIdFor projectIdFor = [](const tessarel::LineItem&) { return std::string("p1"); };
  test::BoundMember<IssueBatchController> controller{container_, issueBatchControllerProvider("issue_list_p1")};
  Json listed = Json::array();
  std::string failing;
  std::optional<FakeHold> hold;

 private:
  tessarel::platform::ProviderSubscription shown_;
};

TEST_F(IssueBatchControllerTest, ThreeStatusChangesSendThreePutsOnTheIssuePathAndReloadTheList) {
  list(3);
  select(loaded());
  // Drops the read that loaded the list, so that the one counted below is the reload after the
  // batch.
  backend_.clearRequests();
  tessarel::test::runUntilComplete(setStatus(ProcessingStatus::succeeded));
  // The reload may still be under way when the batch's future completes, and the counts and
  // statuses below need its result.
  tessarel::test::runUntilIdle();
  EXPECT_EQ(outcome(),
            (ControllerNotice{.severity = tessarel::UserNotificationSeverity::success, .text = "Updated 3 tasks"}));
  EXPECT_FALSE(controller->state().selectionMode()) << "selection mode ends";
  EXPECT_EQ(sent("PUT"), (std::vector<std::string>{R"(/go-api/pm/issues/i1 {"set":{"status":"SUCCEEDED"}})",
                                                   R"(/go-api/pm/issues/i2 {"set":{"status":"SUCCEEDED"}})",
                                                   R"(/go-api/pm/issues/i3 {"set":{"status":"SUCCEEDED"}})"}));
  // One reload for the whole batch, not one for each of the three issues.
  EXPECT_EQ(listReads(), 1u);
  EXPECT_EQ(heldStatuses(), (std::vector<std::string>{"i1 SUCCEEDED", "i2 SUCCEEDED", "i3 SUCCEEDED"}));
}

TEST_F(IssueBatchControllerTest, OneIssueFailingEveryTryFailsTheBatchIsPutBackAloneAndTheListIsFetchedAgain) {
  list(3);
  select(loaded());
  failing = "i2";
  backend_.clearRequests();
  // The future completes normally although an issue failed; the failure is reported through the
  // notice.
  tessarel::test::runUntilComplete(setStatus(ProcessingStatus::succeeded));
  tessarel::test::runUntilIdle();
  const std::optional<ControllerNotice> said = outcome();
  ASSERT_TRUE(said);
  EXPECT_EQ(said->severity, tessarel::UserNotificationSeverity::error);
  EXPECT_EQ(said->text.rfind("Failed to update tasks: ", 0), 0u) << said->text;
  EXPECT_GT(said->text.size(), std::string("Failed to update tasks: ").size()) << "the error follows";
  EXPECT_FALSE(controller->state().selectionMode()) << "selection mode ends either way";
  EXPECT_GT(backend_.requestCount("PUT", std::string(kIssuePath) + "i2"), 1u) << "a PUT keeps the client's retries";
  EXPECT_EQ(listReads(), 1u);
  // The two accepted changes stay. Only i2 goes back to BACKLOG, which is also what the backend
  // still stores for it.
  EXPECT_EQ(heldStatuses(), (std::vector<std::string>{"i1 SUCCEEDED", "i2 BACKLOG", "i3 SUCCEEDED"}));
}

TEST_F(IssueBatchControllerTest, AtMostEightRequestsAreInFlightAndASecondPressDuringTheBatchSendsNothing) {
  list(20);
  const IssueNotifier::Issues issues = loaded();
  select(issues);
  // Has to be set before the batch starts, or the first answers would come back at once and free
  // their places.
  hold.emplace();
  backend_.clearRequests();
  auto running = controller->deleteSelected(projectIdFor);
  ASSERT_TRUE(tessarel::test::runLoopUntil([this] { return hold->held() == kIssueBatchInFlight; }));
  // Reaching the limit is not enough: the loop runs on until idle so that a request beyond it
  // would show up in the count.
  tessarel::test::runUntilIdle();
  EXPECT_EQ(sent("DELETE").size(), kIssueBatchInFlight);
  EXPECT_TRUE(controller->running());

  // This can complete while the deletes are held back only because a second batch is refused at
  // once instead of waiting its turn.
  tessarel::test::runUntilComplete(setStatus(ProcessingStatus::succeeded));
  EXPECT_TRUE(sent("PUT").empty());

  // Frees the eight held answers. The other twelve deletes then follow without being held, since
  // the hold is already released.
  hold->release();
  tessarel::test::runUntilComplete(std::move(running));
  tessarel::test::runUntilIdle();
  EXPECT_EQ(outcome(),
            (ControllerNotice{.severity = tessarel::UserNotificationSeverity::success, .text = "Deleted 20 tasks"}));
  EXPECT_EQ(sent("DELETE").size(), 20u);
  EXPECT_EQ(sent("DELETE").front(), "/go-api/pm/issues/i1");
  EXPECT_TRUE(issues.front()->deletedAt) << "a deleted issue carries the batch's stamp";
  // The first and the last issue are sent far apart, i1 among the first eight and i20 after the
  // release, so equal stamps mean that the time is taken once for the batch.
  EXPECT_EQ(issues.front()->deletedAt, issues.back()->deletedAt);
  EXPECT_TRUE(heldStatuses().empty());
  EXPECT_FALSE(controller->running());
}

// Nothing is loaded or selected here, so even a read of the list would count as a request too
// many.
TEST_F(IssueBatchControllerTest, AnEmptySelectionSendsNothing) {
  tessarel::test::runUntilComplete(controller->deleteSelected(projectIdFor));
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(outcome());
}

}  // namespace
}  // namespace cadix::issue_batch_controller_test
