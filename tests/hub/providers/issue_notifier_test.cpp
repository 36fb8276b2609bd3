/*
 * Runs IssueNotifier, and the controllers that change issues through it, against a fake backend
 * that records each request. The first fixture keeps a small store of issues that PUTs really
 * change, so tests can compare what was sent, what was answered and what the provider shows. Its
 * tests load the list first, start a write as a future, look at the state before the answer, and
 * then run the loop to completion. The second fixture watches one task in both the project's list
 * and its detail, and checks that different controls lead to the same request and the same visible
 * changes.
 */
#include "hub/providers/issue_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/board_controller.h"
#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_batch_controller.h"
#include "hub/providers/issue_card_controller.h"
#include "hub/providers/issue_detail_controller.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/task_panel_controller.h"
#include "hub/utils/board_columns.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::issue_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using Issues = IssueNotifier::Issues;

// The project id holds a slash, so the two forms differ: compare rawPath with the encoded one, and
// register or match routes with the decoded one.
constexpr const char* kIssues = "/go-api/pm/projects/p%2F1/issues";    // as sent
constexpr const char* kIssuesPath = "/go-api/pm/projects/p/1/issues";  // as routed

// A missing key or parent leaves the field out altogether instead of sending null, which is how
// tests get an issue with no order key.
Json issueJson(const std::string& id, std::optional<std::int64_t> key, std::optional<std::string> parent = {}) {
  Json item = {{"id", id}, {"name", "Issue " + id}, {"lineItemType", "TASK"}};
  if (key) item["orderKey"] = *key;
  if (parent) item["parentLineItem"] = {{"id", *parent}};
  return item;
}

// Project "p/1" on the fake backend: a PUT answers the issue with the sent "set" applied, and the task lists and
// the attention feed are watched so that an invalidation shows as a new request.
class IssueNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueNotifierTest() {
    answer("/go-api/pm/projects", Json::array({{{"id", "p/1"}}}));
    answer("/go-api/pm/attention", Json{{"contractVersion", 1}, {"items", Json::array()}});
    // The body is built from the store at the time of each request, so a test may fill it after
    // construction and a reload sees earlier PUTs.
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    for (const char* method : {"PUT"}) {
      backend_.onPrefix(method, std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
        // Everything after the list path is the id, so an id that itself contains a slash is still
        // found.
        const std::string id = request.path.substr(std::string(kIssuesPath).size() + 1);
        // The refusal comes before the store is touched, so a later read still gives the old
        // values, and a waiting hold is not used up.
        if (failing == id) return FakeResponse{.status = 409, .body = R"({"message": "conflict"})"};
        // The whole stored issue with the change applied, as the server answers.
        Json* stored = nullptr;
        for (Json& entry : listed) {
          if (entry["id"] == id) stored = &entry;
        }
        // An unknown id is added to the store. The pointer is taken from emplace_back itself,
        // since growing the array may move its entries.
        if (!stored) stored = &listed.emplace_back(issueJson(id, std::nullopt));
        const Json body = Json::parse(request.body);
        // Removal goes first so that a body naming one key in both parts ends with the set value:
        // moving from P1 to P2 removes parentLineItem and then writes P2. Only the key counts; the
        // value sent under "remove" is not compared.
        if (body.contains("remove")) {
          for (const auto& [key, value] : body["remove"].items()) stored->erase(key);
        }
        if (body.contains("set")) stored->update(body["set"]);
        // The exchange empties holdNext, so exactly one PUT is held and the following ones are
        // answered at once. The body is dumped here, before the hold, so a late answer carries the
        // issue as it was when its request arrived.
        return FakeResponse{.status = 200, .body = stored->dump(), .hold = std::exchange(holdNext, std::nullopt)};
      });
    }
  }

  void answer(const std::string& path, Json body) {
    backend_.on("GET", path, [body](const FakeRequest&) { return FakeResponse{.status = 200, .body = body.dump()}; });
  }
  Issues loaded() { return tessarel::test::runUntilComplete(container_.future(issueProvider("p/1"))); }
  IssueNotifier& notifier() { return container_.notifier(issueProvider("p/1")); }
  // Needs a loaded list, as the provider's value is dereferenced. The result is the record shown
  // at this moment; an edit puts another in its place, so tests call this again instead of keeping
  // the pointer.
  IssueNotifier::Issue held(const std::string& id) {
    for (const auto& issue : *container_.read(issueProvider("p/1")).value()) {
      if (issue->id == id) return issue;
    }
    return nullptr;
  }
  // The PUTs sent, as "<id> <body>".
  std::vector<std::string> puts() const {
    // The cut assumes that every PUT lies under this project's list path. Ids stay
    // percent-encoded, since rawPath is used.
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT")
        sent.push_back(request.rawPath.substr(std::string(kIssues).size() + 1) + " " + request.body);
    }
    return sent;
  }
  // Loads the dependants once, then reports which of them asked the backend again after `write`.
  template <class F>
  std::vector<std::string> refetchedAfter(F write) {
    using Tasks = tessarel::platform::AsyncValue<std::vector<MyTask>>;
    using Feed = tessarel::platform::AsyncValue<CadixAttentionResponse>;
    // The subscriptions live until the return so that all three providers have a listener
    // throughout; the callbacks are empty because only requests are counted.
    auto mine = container_.listen(myTasksProvider, [](const Tasks*, const Tasks&) {});
    auto today = container_.listen(todaysTasksProvider, [](const Tasks*, const Tasks&) {});
    auto feed = container_.listen(cadixAttentionProvider({}), [](const Feed*, const Feed&) {});
    // The first loads must finish before the requests are cleared, or they would be counted as
    // caused by the write.
    tessarel::test::runLoopUntil([this] {
      return !container_.read(todaysTasksProvider).isLoading() && !container_.read(myTasksProvider).isLoading() &&
             !container_.read(cadixAttentionProvider({})).isLoading();
    });
    backend_.clearRequests();
    write();
    // An invalidated provider needs a chance to start loading again; otherwise the wait below
    // could end at once on the old values.
    tessarel::test::pumpEvents();
    tessarel::test::runLoopUntil([this] {
      return !container_.read(todaysTasksProvider).isLoading() && !container_.read(myTasksProvider).isLoading() &&
             !container_.read(cadixAttentionProvider({})).isLoading();
    });
    std::vector<std::string> refetched;
    int issueLists = 0;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method != "GET") continue;
      // Added once per request, so a feed asked twice would fail the comparison. It is also added
      // before "tasks", which fixes the order of the expected lists.
      if (request.path == "/go-api/pm/attention") refetched.push_back("attention");
      if (request.rawPath == kIssues) ++issueLists;
    }
    // Each task list sweep asks the one project's issues: my tasks once, today's tasks twice.
    if (issueLists >= 3) refetched.push_back("tasks");
    return refetched;
  }

  Json listed = Json::array();
  // The id whose PUTs are answered with 409; while empty it matches none of the ids used here.
  std::string failing;
  // Holds the next PUT's answer back.
  std::optional<tessarel::test::FakeHold> holdNext;
};

TEST_F(IssueNotifierTest, CreateSendsItsKeysInOrderWithTheSignedInUserByDefault) {
  (void)loaded();
  Json bodies = Json::array();
  // The notifier belongs to p/1 but the POST is expected at p/2: the project argument decides
  // where the issue is created.
  backend_.on("POST", "/go-api/pm/projects/p/2/issues", [&bodies](const FakeRequest& request) {
    bodies.push_back(Json::parse(request.body));
    return FakeResponse{.status = 200, .body = issueJson("new", std::nullopt).dump()};
  });
  auto project = std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson(Json{{"id", "p/2"}}));
  auto parent = std::make_shared<tessarel::LineItem>("P1");
  const auto start = tessarel::DateTime::utc(2025, 3, 1, 9);
  (void)tessarel::test::runUntilComplete(
      notifier().createIssue("Tarp", parent, project, start, start, {.description = "Before rain"}));
  (void)tessarel::test::runUntilComplete(notifier().createIssue(
      "Bare", nullptr, project, std::nullopt, std::nullopt,
      {.assignedUsers = std::vector<std::shared_ptr<tessarel::User>>{}, .description = "", .lineItemType = "BUG"}));
  ASSERT_EQ(bodies.size(), 2u);
  // Comparing the dumped text makes the order of the keys part of the check. Leaving assignedUsers
  // unset is what brings in user-a.
  EXPECT_EQ(bodies[0].dump(), R"({"name":"Tarp","lineItemType":"TASK","description":"Before rain","status":"BACKLOG",)"
                              R"("assignedUser":[{"id":"user-a"}],"timeStart":"2025-03-01T09:00:00.000Z",)"
                              R"("timeEnd":"2025-03-01T09:00:00.000Z","parentLineItem":{"id":"P1"}})");
  // An explicitly empty assignee list means nobody and not the default user, and like the empty
  // description it is left out of the body.
  EXPECT_EQ(bodies[1].dump(), R"({"name":"Bare","lineItemType":"BUG","status":"BACKLOG"})");
  // The backend's list for p/1 stays empty, so these two entries were added by the notifier from
  // the POST answers.
  EXPECT_EQ(container_.read(issueProvider("p/1")).value()->size(), 2u);
}

TEST_F(IssueNotifierTest, EveryChangeButAnOrderKeyIsFollowedByTheTaskListsAndTheAttentionFeed) {
  listed = Json::array({issueJson("i1", 1000)});
  (void)loaded();
  using Write = std::function<void()>;
  // The arguments are captured by value because the write runs later, and the issue is looked up
  // only then, since each earlier case has replaced the record.
  const auto update = [this](Json set, std::optional<Json> remove) -> Write {
    return [this, set, remove] {
      (void)tessarel::test::runUntilComplete(notifier().updateIssue(held("i1"), set, remove));
    };
  };
  const struct {
    const char* label;
    Write write;
    std::vector<std::string> refetched;
  } cases[] = {
      {"an order key", update({{"orderKey", 5000}}, std::nullopt), {}},
      {"a name, which the task lists show", update({{"name", "Renamed"}}, std::nullopt), {"attention", "tasks"}},
      {"a due date", update({{"timeEnd", "2025-03-01T00:00:00.000Z"}}, std::nullopt), {"attention", "tasks"}},
      {"a removed priority", update(Json::object(), Json{{"priority", "HIGH"}}), {"attention", "tasks"}},
      {"a removed status alone", update(Json::object(), Json{{"status", true}}), {"attention", "tasks"}},
  };
  // The cases share one store and run in order, each on the issue as the previous one left it. The
  // order key must cause no new request, while a removal counts as a change even with an empty
  // "set".
  for (const auto& c : cases) EXPECT_EQ(refetchedAfter(c.write), c.refetched) << c.label;
}

TEST_F(IssueNotifierTest, AnEditIsShownAtOnceAsANewRecordWhichTheReplyReplacesAndTheCallersObjectStaysAsItWas) {
  listed = Json::array({issueJson("i1", 1000), issueJson("i2", 2000)});
  (void)loaded();
  auto mine = held("i1");
  auto renaming = notifier().setFields("i1", Json{{"name", "Renamed"}});
  // The loop has not run since the call, so the new name can only come from the edit itself and
  // not from an answer.
  EXPECT_EQ(held("i1")->name, "Renamed") << "shown before the answer";
  EXPECT_NE(held("i1"), mine) << "as a new record";
  tessarel::test::runUntilComplete(std::move(renaming));
  EXPECT_EQ(mine->name, "Issue i1") << "a record others hold is never changed in place";
  EXPECT_EQ(held("i1")->name, "Renamed");
  EXPECT_EQ(*container_.read(issueProvider("p/1")).value()->at(1)->id, "i2");

  auto waiting = notifier().updateIssue(held("i2"), Json{{"name", "Answered"}});
  EXPECT_EQ(held("i2")->name, "Issue i2") << "an update is shown once answered";
  tessarel::test::runUntilComplete(std::move(waiting));
  EXPECT_EQ(held("i2")->name, "Answered");

  failing = "i2";
  // The edit was shown as "X" first; after the 409 the list must return to "Answered", the last
  // accepted name, and not to the name first loaded.
  EXPECT_EQ(tessarel::test::failureOf<tessarel::ApiError>(notifier().setFields("i2", Json{{"name", "X"}})).code(),
            "HTTP_409");
  EXPECT_EQ(held("i2")->name, "Answered") << "a refused edit is put back";
}

TEST_F(IssueNotifierTest, ReorderRenumbersOnePutAtATimeThenChangesTheParent) {
  listed = Json::array({issueJson("a", 1000, "P1"), issueJson("b", 1001, "P1"), issueJson("P1", 1000),
                        issueJson("m", 5000), issueJson("P1x", std::nullopt)});
  (void)loaded();
  tessarel::test::runUntilComplete(notifier().reorderIssue(held("m"), held("a"), IssueDropPosition::below));
  // There is no whole number between 1000 and 1001, so the siblings a, m, b are numbered 1000,
  // 2000, 3000 by position. a already has its number and needs no PUT. The parent follows last, as
  // a separate write.
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(m {"set":{"orderKey":2000}})", R"(b {"set":{"orderKey":3000}})",
                                              R"(m {"set":{"parentLineItem":{"id":"P1"}}})"}));

  backend_.clearRequests();
  tessarel::test::runUntilComplete(notifier().reorderIssue(held("m"), held("P1x"), IssueDropPosition::below));
  // At the top level the order is now P1, P1x, m. P1 keeps 1000, P1x had no key and gets 2000, and
  // m moves from 2000 to 3000. The target has no parent, so m's old one is removed by name.
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(P1x {"set":{"orderKey":2000}})", R"(m {"set":{"orderKey":3000}})",
                                              R"(m {"remove":{"parentLineItem":{"id":"P1"}}})"}));

  backend_.clearRequests();
  // Dropping an issue on itself must send nothing at all, not even a renumbering.
  tessarel::test::runUntilComplete(notifier().reorderIssue(held("m"), held("m"), IssueDropPosition::below));
  EXPECT_TRUE(puts().empty());
}

TEST_F(IssueNotifierTest, ARenumberingThatFailsStopsThereWithoutTheParentChange) {
  listed = Json::array({issueJson("a", 1000, "P1"), issueJson("b", 1001, "P1"), issueJson("c", std::nullopt, "P1"),
                        issueJson("P1", 1000), issueJson("m", 5000)});
  (void)loaded();
  failing = "b";
  (void)tessarel::test::failureOf<tessarel::ApiError>(
      notifier().reorderIssue(held("m"), held("a"), IssueDropPosition::below));
  std::vector<std::string> ids;
  for (const std::string& put : puts()) ids.push_back(put.substr(0, put.find(' ')));
  // The planned order is a, m, b, c. m is accepted, b is refused, and neither c nor the parent
  // change, which would show as a second m, is sent.
  EXPECT_EQ(ids, (std::vector<std::string>{"m", "b"}));
  // The renumbering is not undone as a whole: m keeps the key the backend accepted before the
  // failure.
  EXPECT_EQ(held("m")->orderKey, 2000);
  EXPECT_EQ(held("c")->orderKey, std::nullopt);
}

TEST_F(IssueNotifierTest, ReparentingKeepsTheHeldParentsChildListsWithoutRepeats) {
  Json p1 = issueJson("P1", 1000);
  p1["childLineItems"] = Json::array({{{"id", "c"}}, {{"id", "d"}}});
  Json p2 = issueJson("P2", 2000);
  // P2 already lists c before the move, so adding it without a check would show it twice.
  p2["childLineItems"] = Json::array({{{"id", "c"}}});
  listed = Json::array({p1, p2, issueJson("c", 1000, "P1")});
  (void)loaded();
  tessarel::test::runUntilComplete(notifier().reparentIssue(held("c"), held("P2")));
  EXPECT_EQ(puts(), std::vector<std::string>{
                        R"(c {"set":{"parentLineItem":{"id":"P2"}},"remove":{"parentLineItem":{"id":"P1"}}})"});
  // The PUT answers with c alone and the stored parents are unchanged, so both child lists were
  // corrected by the notifier in the records it holds.
  ASSERT_EQ(held("P1")->childLineItems.size(), 1u);
  EXPECT_EQ(held("P1")->childLineItems[0]->id, "d");
  EXPECT_EQ(held("P2")->childLineItems.size(), 1u);
  ASSERT_TRUE(held("c")->parentLineItem);
  EXPECT_EQ(held("c")->parentLineItem->id, "P2");
}

TEST_F(IssueNotifierTest, DeleteDropsTheIssueOnItsEncodedPath) {
  listed = Json::array({issueJson("a/b", 1000), issueJson("c", 2000)});
  (void)loaded();
  // The route is registered in decoded form; that the id's slash was encoded can be seen only in
  // the raw path checked at the end.
  backend_.on("DELETE", std::string(kIssuesPath) + "/a/b",
              [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  tessarel::test::runUntilComplete(notifier().deleteIssue(held("a/b")));
  EXPECT_EQ(container_.read(issueProvider("p/1")).value()->size(), 1u);
  EXPECT_EQ(backend_.requests().back().rawPath, std::string(kIssues) + "/a%2Fb");
}

TEST_F(IssueNotifierTest, ADeleteWaitsForTheIssuesPendingWrite) {
  listed = Json::array({issueJson("i1", 1000)});
  (void)loaded();
  backend_.on("DELETE", std::string(kIssuesPath) + "/i1",
              [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  tessarel::test::FakeHold slow;
  // The copy shares its state with the local object, which is how the test can later count and
  // release the held answer.
  holdNext = slow;
  auto renaming = notifier().updateIssue(held("i1"), Json{{"name", "Renamed"}});
  // The rename must have reached the backend before the delete is asked for; otherwise the test
  // would not show which of them waits.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&slow] { return slow.held() == 1; }));
  auto deleting = notifier().deleteIssue(held("i1"));
  // Gives a delete that did not wait the time to be sent, so that the count of zero means
  // something.
  tessarel::test::runUntilIdle();
  const auto deletes = [this] {
    return std::count_if(backend_.requests().begin(), backend_.requests().end(),
                         [](const FakeRequest& request) { return request.method == "DELETE"; });
  };
  EXPECT_EQ(deletes(), 0) << "sent while the rename was unanswered";
  slow.release();
  tessarel::test::runUntilComplete(std::move(renaming));
  tessarel::test::runUntilComplete(std::move(deleting));
  EXPECT_EQ(deletes(), 1);
  EXPECT_TRUE(container_.read(issueProvider("p/1")).value()->empty());
}

TEST_F(IssueNotifierTest, WritesOfOneIssueGoOneAtATimeInOrderSoASlowOlderAnswerCannotLandOverANewerEdit) {
  listed = Json::array({issueJson("i1", 1000), issueJson("i2", 2000)});
  (void)loaded();
  tessarel::test::FakeHold slow;
  holdNext = slow;
  auto older = notifier().updateIssue(held("i1"), Json{{"name", "Older"}});
  ASSERT_TRUE(tessarel::test::runLoopUntil([&slow] { return slow.held() == 1; }));
  auto newer = notifier().updateIssue(held("i1"), Json{{"name", "Newer"}});
  auto other = notifier().updateIssue(held("i2"), Json{{"name", "Beside"}});
  tessarel::test::runUntilComplete(std::move(other));
  // Only the first PUT is held. "Beside" completes although it was asked for last, and "Newer" is
  // still unsent because it shares i1 with the held write.
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(i1 {"set":{"name":"Older"}})", R"(i2 {"set":{"name":"Beside"}})"}))
      << "another issue does not wait; the same one does";
  EXPECT_TRUE(container_.read(issueWriteQueueProvider)->busy("i1"));

  slow.release();
  tessarel::test::runUntilComplete(std::move(older));
  tessarel::test::runUntilComplete(std::move(newer));
  EXPECT_EQ(puts().back(), R"(i1 {"set":{"name":"Newer"}})");
  // Each answer carries the whole issue, so had both been in flight, the late "Older" answer could
  // have replaced the newer name.
  EXPECT_EQ(held("i1")->name, "Newer");
}

TEST_F(IssueNotifierTest, AnEditShownWhileAnEarlierOneIsDueStaysOnShowWhenTheEarlierAnswerLands) {
  listed = Json::array({issueJson("i1", 1000)});
  (void)loaded();
  tessarel::test::FakeHold slow;
  holdNext = slow;
  auto older = notifier().setFields("i1", Json{{"name", "Older"}});
  ASSERT_TRUE(tessarel::test::runLoopUntil([&slow] { return slow.held() == 1; }));
  auto newer = notifier().setFields("i1", Json{{"name", "Newer"}});
  // The second edit is shown at once even though its own PUT has to wait for the first.
  EXPECT_EQ(held("i1")->name, "Newer");
  slow.release();
  tessarel::test::runUntilComplete(std::move(older));
  // The older answer really says "Older"; the edit still waiting has to stay on top of it.
  EXPECT_EQ(held("i1")->name, "Newer") << "the older answer does not show the older name again";
  tessarel::test::runUntilComplete(std::move(newer));
  EXPECT_EQ(held("i1")->name, "Newer");
}

TEST_F(IssueNotifierTest, AFailedWriteFailsOnlyItsCallerAndTheNextWriteCarriesOnlyItsOwnChange) {
  listed = Json::array({issueJson("i1", 1000)});
  (void)loaded();
  failing = "i1";
  EXPECT_EQ(
      tessarel::test::failureOf<tessarel::ApiError>(notifier().updateIssue(held("i1"), Json{{"name", "X"}})).code(),
      "HTTP_409");
  failing.clear();
  backend_.clearRequests();
  tessarel::test::runUntilComplete(notifier().updateIssue(held("i1"), Json{{"status", "SUCCEEDED"}}));
  // The refused name must not be carried into the next body, and the failure must not block later
  // writes of the same issue.
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(i1 {"set":{"status":"SUCCEEDED"}})"}));
}

TEST_F(IssueNotifierTest, TheDetailsWritesWaitBehindTheListsWritesOfTheSameIssue) {
  listed = Json::array({issueJson("i1", 1000)});
  (void)loaded();
  backend_.on("GET", "/go-api/pm/issues/i1",
              [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed[0].dump()}; });
  std::vector<std::string> detailPuts;
  // The handler only records the body and answers with the stored issue; the detail's change is
  // not applied, since only the time and content of the request matter here.
  backend_.on("PUT", "/go-api/pm/issues/i1", [this, &detailPuts](const FakeRequest& request) {
    detailPuts.push_back(request.body);
    return FakeResponse{.status = 200, .body = listed[0].dump()};
  });
  (void)tessarel::test::runUntilComplete(container_.future(issueDetailProvider("i1")));
  tessarel::test::FakeHold slow;
  holdNext = slow;
  auto fromList = notifier().updateIssue(held("i1"), Json{{"name", "First"}});
  ASSERT_TRUE(tessarel::test::runLoopUntil([&slow] { return slow.held() == 1; }));
  auto fromDetail = container_.notifier(issueDetailProvider("i1")).updateField(Json{{"name", "Second"}});
  tessarel::test::runUntilIdle();
  // The detail writes to another path, yet it waits: the order is kept per issue id, whichever
  // provider the write comes from.
  EXPECT_TRUE(detailPuts.empty());
  slow.release();
  tessarel::test::runUntilComplete(std::move(fromList));
  tessarel::test::runUntilComplete(std::move(fromDetail));
  EXPECT_EQ(detailPuts, (std::vector<std::string>{R"({"set":{"name":"Second"}})"}));
}

// Project "p1" holding the BACKLOG task "t" under the story "S", with its list and the task's detail open. A PUT on
// either of the task's paths answers the stored task with the sent "set" applied, or 409 while `refusing`.
class OneStatusRequestTest : public tessarel::test::SignedInBackendTest {
 public:
  using Issue = IssueNotifier::Issue;
  using Listed = tessarel::platform::AsyncValue<Issues>;
  using Detailed = tessarel::platform::AsyncValue<Issue>;

  OneStatusRequestTest() {
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json::array({story, stored}).dump()};
    });
    backend_.on("GET", "/go-api/pm/issues/t",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    // Both paths change the same stored task, so the test tells them apart by the request line
    // alone.
    for (const char* path : {"/go-api/pm/projects/p1/issues/t", "/go-api/pm/issues/t"}) {
      backend_.on("PUT", path, [this](const FakeRequest& request) {
        if (refusing) return FakeResponse{.status = 409, .body = R"({"message": "conflict"})"};
        stored.update(Json::parse(request.body)["set"]);
        return FakeResponse{.status = 200, .body = stored.dump()};
      });
    }
    listShows_ = container_.listen(issueProvider("p1"), [this](const Listed*, const Listed& now) {
      // A notice without a value, as during a first load, adds nothing. The conditional yields a
      // temporary list that the loop keeps alive while it runs.
      for (const Issue& issue : now.value() ? *now.value() : Issues{}) {
        if (issue->id == "t") listed.push_back(statusOf(*issue));
      }
    });
    detailShows_ = container_.listen(issueDetailProvider("t"), [this](const Detailed*, const Detailed& now) {
      // Two checks are needed: that there is a value, and that the record pointer in it is not
      // null.
      if (now.value() && *now.value()) detailed.push_back(statusOf(**now.value()));
    });
    (void)tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    (void)tessarel::test::runUntilComplete(container_.future(issueDetailProvider("t")));
  }

  // The task stored and shown at BACKLOG again, with nothing seen or sent yet.
  void startOver() {
    // The store is reset before both refreshes read it, and the records are cleared last, so the
    // notices and GETs of the reset itself are not counted.
    stored["status"] = "BACKLOG";
    tessarel::test::runUntilComplete(container_.notifier(issueProvider("p1")).refresh());
    tessarel::test::runUntilComplete(container_.notifier(issueDetailProvider("t")).refresh());
    listed.clear();
    detailed.clear();
    backend_.clearRequests();
  }
  // The project's record of the task, as every control of it shows it.
  Issue shown() {
    for (const Issue& issue : *container_.read(issueProvider("p1")).value()) {
      if (issue->id == "t") return issue;
    }
    return nullptr;
  }
  // What a view showed of the status, each change once (a notice that changed nothing of it adds nothing).
  static std::vector<std::string> changesOf(std::vector<std::string> seen) {
    // Only equal neighbours are merged: SUCCEEDED, BACKLOG, SUCCEEDED stays three entries, so a
    // value that flickers back is still noticed.
    seen.erase(std::ranges::unique(seen).begin(), seen.end());
    return seen;
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> lines;
    // Every method is included, not just PUT, so an unwanted reload shows up as an extra line.
    for (const FakeRequest& request : backend_.requests()) {
      lines.push_back(request.method + " " + request.path + (request.body.empty() ? "" : " " + request.body));
    }
    return lines;
  }
  static std::string statusOf(const tessarel::LineItem& issue) {
    return std::string(issue.status.value_or(tessarel::ProcessingStatus::backlog).toJson());
  }

  tessarel::platform::ProviderContainer& container() { return container_; }

  Json story = {{"id", "S"}, {"name", "Story"}, {"lineItemType", "STORY"}};
  Json stored = {{"id", "t"},
                 {"name", "Pour"},
                 {"lineItemType", "TASK"},
                 {"status", "BACKLOG"},
                 {"parentLineItem", {{"id", "S"}}}};
  bool refusing = false;
  std::vector<std::string> listed;
  std::vector<std::string> detailed;

 private:
  // Declared after the vectors their callbacks write to, so they are destroyed first and no notice
  // can reach a vector that is gone.
  tessarel::platform::ProviderSubscription listShows_;
  tessarel::platform::ProviderSubscription detailShows_;
};

TEST_F(OneStatusRequestTest, EverySingleControlSendsTheSameOneRequestEveryViewShowsItOnceAndARefusalPutsEachBackOnce) {
  using tessarel::ProcessingStatus;
  using Press = std::function<tessarel::platform::Future<void>(OneStatusRequestTest&)>;
  const ProjectIssueKey key{"p1", "t"};
  const struct {
    const char* control;
    Press press;
  } controls[] = {
      {"the card",
       [key](OneStatusRequestTest& t) {
         // The binding ends when this function returns, before the future is run to completion, so
         // each row also covers a write that outlasts its control.
         test::BoundMember<IssueCardController> card(t.container(), issueCardControllerProvider(key));
         return card->setStatus(t.shown(), ProcessingStatus::succeeded);
       }},
      {"the inspector",
       [key](OneStatusRequestTest& t) {
         test::BoundMember<TaskPanelController> inspector(t.container(), taskPanelControllerProvider(key));
         // This control takes a position instead of a status; 3 has to come out as SUCCEEDED to
         // match the shared expectation.
         return inspector->setStatus(t.shown(), 3);
       }},
      {"the detail page",
       [key](OneStatusRequestTest& t) {
         test::BoundMember<IssueDetailController> detail(t.container(), issueDetailControllerProvider(key));
         return detail->setStatus(ProcessingStatus::succeeded);
       }},
      {"a drop on the board",
       [](OneStatusRequestTest& t) {
         test::BoundMember<BoardController> board(t.container(), boardControllerProvider("p1"));
         // The target is found by its title, so the row depends on a column called "Done" whose
         // drop means SUCCEEDED.
         const std::vector<BoardColumn> columns = buildBoardColumns(tessarel::AppSemanticColors::light());
         return board->moveIssue(t.shown(), *std::ranges::find(columns, "Done", &BoardColumn::title));
       }},
  };
  const std::vector<std::string> one{R"(PUT /go-api/pm/projects/p1/issues/t {"set":{"status":"SUCCEEDED"}})"};
  for (const auto& row : controls) {
    for (const bool refused : {false, true}) {
      const std::string label = std::string(row.control) + (refused ? ", refused" : "");
      startOver();
      refusing = refused;
      // Taken after startOver, whose refresh may replace the record, and kept to show that the
      // edit leaves this object alone.
      const Issue before = shown();
      tessarel::test::runUntilComplete(row.press(*this));
      // Lets any follow-up request go out before the requests are compared; a reload sent late
      // would otherwise be missed.
      tessarel::test::runUntilIdle();
      EXPECT_EQ(sent(), one) << label << ": one request, and neither the tasks nor the task read again";
      // A refusal shows exactly two steps, the new status and then the old one; a third entry
      // would mean a view was changed or put back twice.
      const std::vector<std::string> seen =
          refused ? std::vector<std::string>{"SUCCEEDED", "BACKLOG"} : std::vector<std::string>{"SUCCEEDED"};
      EXPECT_EQ(changesOf(listed), seen) << label << ": the project's list";
      EXPECT_EQ(changesOf(detailed), seen) << label << ": the task's detail";
      EXPECT_EQ(statusOf(*before), "BACKLOG") << label << ": the record shown before is never changed in place";
    }
  }
}

// The selection bar's change of many is its own request, task by task, and the lists read again after it; each task
// still shows the change at once through its owner and is put back once when refused.
TEST_F(OneStatusRequestTest, TheSelectionBarSendsItsOwnStatusRequestShowsItAtOnceAndReadsTheListAgain) {
  for (const bool refused : {false, true}) {
    const std::string label = refused ? "refused" : "accepted";
    startOver();
    refusing = refused;
    const Issue before = shown();
    test::BoundMember<IssueBatchController> bar(container(), issueBatchControllerProvider("issue_list_p1"));
    // The bar has its own view state, so the test gives it a list of just this record and selects
    // it before the status is set.
    bar->update([&before](IssueListViewState& state) {
      state.setIssues(std::make_shared<const IssueList>(Issues{before}));
      state.enterSelection("t");
    });
    tessarel::test::runUntilComplete(bar->setSelectedStatus(
        tessarel::ProcessingStatus::succeeded, [](const tessarel::LineItem&) { return std::string("p1"); }));
    tessarel::test::runUntilIdle();
    const std::vector<std::string> requests = sent();
    ASSERT_FALSE(requests.empty()) << label;
    // Only the first request is pinned, and it uses the path without the project, unlike the
    // single controls. The reads after it may vary in number and order.
    EXPECT_EQ(requests.front(), R"(PUT /go-api/pm/issues/t {"set":{"status":"SUCCEEDED"}})") << label;
    EXPECT_NE(std::ranges::find(requests, "GET /go-api/pm/projects/p1/issues"), requests.end())
        << label << ": the project's tasks are read again";
    const std::vector<std::string> seen =
        refused ? std::vector<std::string>{"SUCCEEDED", "BACKLOG"} : std::vector<std::string>{"SUCCEEDED"};
    // The reload brings back the stored status, SUCCEEDED when accepted and BACKLOG when refused,
    // so it repeats what is shown and adds no further step.
    EXPECT_EQ(changesOf(listed), seen) << label << ": the project's list";
    EXPECT_EQ(statusOf(*before), "BACKLOG") << label << ": the record shown before is never changed in place";
  }
}

}  // namespace
}  // namespace cadix::issue_notifier_test
