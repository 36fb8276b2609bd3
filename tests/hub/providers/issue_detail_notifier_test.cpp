/*
 * Checks when an issue detail notifier sends a write and which other data is fetched again
 * afterwards. The fixture answers the detail, its parent and the project's issue list, and the
 * tests read the backend's request log. Providers are listened to while a write runs, and the main
 * loop is drained before and after it, so the GETs left in the log are those the write caused.
 */
#include "hub/providers/issue_detail_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::issue_detail_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using Issue = IssueDetailNotifier::Issue;

// Issue "c" under parent "P" of project "p1"; the issue lists, the task lists and the parent's detail are watched, as
// views would, so that each invalidation shows as a new GET.
class IssueDetailNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  // The id "c/1" contains a slash on purpose, so building its request path needs escaping. The
  // project's list starts empty, and a test that needs the issue in it replaces that answer.
  IssueDetailNotifierTest() {
    answer("/go-api/pm/projects", Json::array({{{"id", "p1"}}}));
    answer("/go-api/pm/projects/p1/issues", Json::array());
    answer("/go-api/pm/issues/P", Json{{"id", "P"}});
    answer("/go-api/pm/issues/c/1", Json{{"id", "c/1"}, {"parentLineItem", {{"id", "P"}}}});
    // Each reply is built afresh from the base record plus the "set" part. Nothing is remembered
    // between writes and a "remove" part has no effect on the answer.
    backend_.on("PUT", "/go-api/pm/issues/c/1", [](const FakeRequest& request) {
      Json reply = {{"id", "c/1"}, {"parentLineItem", {{"id", "P"}}}};
      const Json body = Json::parse(request.body);
      reply.update(body["set"]);
      return FakeResponse{.status = 200, .body = reply.dump()};
    });
  }

  void answer(const std::string& path, Json body) {
    backend_.on("GET", path, [body](const FakeRequest&) { return FakeResponse{.status = 200, .body = body.dump()}; });
  }
  IssueDetailNotifier& detail() { return container_.notifier(issueDetailProvider("c/1")); }

  // The GET paths asked again after `write`, sorted.
  template <class F>
  std::vector<std::string> refetchedAfter(F write) {
    using Tasks = tessarel::platform::AsyncValue<std::vector<MyTask>>;
    using Issues = tessarel::platform::AsyncValue<IssueNotifier::Issues>;
    using Detail = tessarel::platform::AsyncValue<Issue>;
    // The four subscriptions are kept in locals so that they last until the function returns.
    // Dropping one early would leave its provider unwatched, and its invalidation might no longer
    // show as a GET.
    auto mine = container_.listen(myTasksProvider, [](const Tasks*, const Tasks&) {});
    auto issues = container_.listen(issueProvider("p1"), [](const Issues*, const Issues&) {});
    auto parent = container_.listen(issueDetailProvider("P"), [](const Detail*, const Detail&) {});
    auto child = container_.listen(issueDetailProvider("c/1"), [](const Detail*, const Detail&) {});
    // The first loads must be over before the log is cleared, or their GETs would be counted as
    // caused by the write.
    settle();
    backend_.clearRequests();
    write();
    settle();
    std::vector<std::string> paths;
    for (const FakeRequest& request : backend_.requests()) {
      // The project lookup is skipped, and repeated paths are kept, since the number of fetches is
      // part of what is checked. Sorting makes the result independent of the order in which the
      // requests went out.
      if (request.method != "GET" || request.path == "/go-api/pm/projects") continue;
      paths.push_back(request.path);
    }
    std::ranges::sort(paths);
    return paths;
  }
  void settle() {
    // An idle main context is not enough, because an answer may still be on its way, so all four
    // providers must have finished loading as well.
    tessarel::test::runLoopUntil([this] {
      return !g_main_context_pending(nullptr) && !container_.read(myTasksProvider).isLoading() &&
             !container_.read(issueProvider("p1")).isLoading() &&
             !container_.read(issueDetailProvider("P")).isLoading() &&
             !container_.read(issueDetailProvider("c/1")).isLoading();
    });
  }
};

// With no record loaded yet, the update completes without a PUT. The final check shows that the
// load itself did go out, with the slash of the id sent as %2F so that it does not split the path.
TEST_F(IssueDetailNotifierTest, NothingIsSentWhileTheIssueIsLoading) {
  using Detail = tessarel::platform::AsyncValue<Issue>;
  auto child = container_.listen(issueDetailProvider("c/1"), [](const Detail*, const Detail&) {});
  ASSERT_TRUE(container_.read(issueDetailProvider("c/1")).isLoading());
  tessarel::test::runUntilComplete(detail().updateField(Json{{"name", "Early"}}));
  settle();
  for (const FakeRequest& request : backend_.requests()) EXPECT_NE(request.method, "PUT");
  EXPECT_TRUE(std::ranges::any_of(
      backend_.requests(), [](const FakeRequest& request) { return request.rawPath == "/go-api/pm/issues/c%2F1"; }));
}

// The counterpart of the previous case: the provider is loading again, but a record was loaded
// earlier, so the write is sent and not dropped.
TEST_F(IssueDetailNotifierTest, AWriteDuringAReloadStillGoesOut) {
  using Detail = tessarel::platform::AsyncValue<Issue>;
  auto child = container_.listen(issueDetailProvider("c/1"), [](const Detail*, const Detail&) {});
  settle();
  container_.invalidate(issueDetailProvider("c/1"));
  ASSERT_TRUE(container_.read(issueDetailProvider("c/1")).isLoading());
  backend_.clearRequests();
  tessarel::test::runUntilComplete(detail().updateField(Json{{"name", "During reload"}}));
  EXPECT_TRUE(std::ranges::any_of(backend_.requests(), [](const FakeRequest& request) {
    return request.method == "PUT" && request.body == R"({"set":{"name":"During reload"}})";
  }));
}

// The issue's own path is absent from the expected GETs, so its detail is not fetched again. Its
// new value comes from the PUT's answer, which the check of the end date confirms.
TEST_F(IssueDetailNotifierTest, AWriteRefetchesTheListThatHoldsTheIssueTheParentAndTheTaskLists) {
  const std::string lists = "/go-api/pm/projects/p1/issues";
  answer(lists, Json::array({{{"id", "c/1"}, {"parentLineItem", {{"id", "P"}}}}}));
  // The project's list, which holds the issue, and my tasks, which sweeps the project's issues: the list path twice.
  EXPECT_EQ(refetchedAfter([this] {
              tessarel::test::runUntilComplete(detail().updateField(Json{{"timeEnd", "2025-03-01T00:00:00.000Z"}}));
            }),
            (std::vector<std::string>{"/go-api/pm/issues/P", lists, lists}));
  EXPECT_EQ(container_.read(issueDetailProvider("c/1")).value()->get()->timeEnd,
            tessarel::DateTime::parse("2025-03-01T00:00:00.000Z"));
  // A write that only removes something refetches the same three paths, so the refresh does not
  // depend on anything being set.
  EXPECT_EQ(refetchedAfter([this] {
              tessarel::test::runUntilComplete(
                  detail().updateField(Json::object(), Json{{"assignedUser", {{{"id", "u1"}}}}}));
            }),
            (std::vector<std::string>{"/go-api/pm/issues/P", lists, lists}));
}

}  // namespace
}  // namespace cadix::issue_detail_notifier_test
