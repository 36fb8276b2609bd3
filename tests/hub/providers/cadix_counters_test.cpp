/*
 * Tests two counters shown to a signed-in user: the awaiting items, read from one reply, and the
 * active overrides, summed over the projects. Each test registers fake GET replies, loads a
 * provider to completion and checks both the number and the requests behind it. The two differ on
 * failure: the awaiting counter falls back silently, while the override counter turns a failing
 * project list into an error but skips a project whose own call fails. A loaded value is kept, so
 * a test that changes a reply must invalidate the provider before it reads again.
 */
#include "hub/providers/cadix_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::cadix_counters_test {
namespace {

using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

class CadixCountersTest : public tessarel::test::SignedInBackendTest {
 protected:
  // Registering a path again replaces its earlier reply, which the failure rows below rely on. The
  // body is copied into the handler, so it may be a temporary.
  void answer(const std::string& path, std::string body, unsigned status = 200) {
    backend_.on("GET", path,
                [body, status](const FakeRequest&) { return FakeResponse{.status = status, .body = body}; });
  }

  [[nodiscard]] std::vector<std::string> paths() const {
    std::vector<std::string> seen;
    for (const FakeRequest& request : backend_.requests()) seen.push_back(request.path);
    return seen;
  }

  template <class P>
  auto loaded(const P& provider) {
    return tessarel::test::runUntilComplete(container_.future(provider));
  }
};

TEST_F(CadixCountersTest, AwaitingCountsReadTheReplyAndFallBackSilentlyOnAnyFailure) {
  answer("/go-api/pm/awaiting", R"({"bySection": {"intercept": 2, "invoices": 1.9, "x": "3"}})");
  const AwaitingCounts counts = loaded(cadixAwaitingProvider);
  // With no `total` in the reply, the sections are summed: 2 plus 1.9 cut to 1 gives 3. The string
  // "3" is no number, so "x" is dropped and two sections remain.
  EXPECT_EQ(counts.total, 3);
  EXPECT_EQ(counts.bySection.size(), 2u);
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());

  for (const auto& [status, body] : std::vector<std::pair<unsigned, std::string>>{
           {200, "[1, 2]"}, {200, ""}, {200, "not json"}, {403, R"({"message": "no"})"}}) {
    answer("/go-api/pm/awaiting", body, status);
    container_.invalidate(cadixAwaitingProvider);
    EXPECT_EQ(loaded(cadixAwaitingProvider), AwaitingCounts::fallback()) << status << " " << body;
  }
}

TEST_F(CadixCountersTest, SignedOutBothCountersAskNothing) {
  answer("/go-api/pm/awaiting", R"({"total": 4})");
  EXPECT_EQ(loaded(cadixAwaitingProvider).total, 4);
  container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
  // Forgets the signed-in request, so the emptiness check below covers just the two signed-out
  // reads.
  backend_.clearRequests();
  EXPECT_EQ(loaded(cadixAwaitingProvider), AwaitingCounts::fallback());
  EXPECT_EQ(loaded(cadixOverrideCountProvider), 0);
  EXPECT_TRUE(backend_.requests().empty());

  container_.notifier(tessarel::test::fakeAuthControllerProvider).signIn("user-a");
  // No invalidation is needed here: signing in again is enough to make the counter ask anew.
  EXPECT_EQ(loaded(cadixAwaitingProvider).total, 4);
}

TEST_F(CadixCountersTest, OverridesAreCountedProjectByProjectSkippingFailures) {
  // Entries without a non-empty string id are passed over: "", 7 and the bare "p9" lead to no
  // request, which leaves four projects to ask.
  answer("/go-api/pm/projects",
         R"([{"id": "p1"}, {"id": ""}, {"id": 7}, "p9", {"id": "p/2?x"}, {"id": "p3"}, {"id": "p4"}])");
  answer("/go-api/pm/projects/p1/overrides",
         R"([{"active": true}, {"active": "true"}, {"active": false}, {}, true, {"active": true}])");
  answer("/go-api/pm/projects/p/2?x/overrides", R"([{"active": true}])");
  answer("/go-api/pm/projects/p3/overrides", R"({"active": true})");
  answer("/go-api/pm/projects/p4/overrides", R"({"message": "gone"})", 404);
  // p1 adds 2, since just a boolean `true` inside an object counts, and "p/2?x" adds 1. The object
  // reply of p3 and the 404 of p4 add nothing, so the sum is 3.
  EXPECT_EQ(loaded(cadixOverrideCountProvider), 3);
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/go-api/pm/projects", "/go-api/pm/projects/p1/overrides",
                                      "/go-api/pm/projects/p/2?x/overrides", "/go-api/pm/projects/p3/overrides",
                                      "/go-api/pm/projects/p4/overrides"}));
  // Kept until invalidated: a second read asks nothing.
  EXPECT_EQ(loaded(cadixOverrideCountProvider), 3);
  EXPECT_EQ(backend_.requests().size(), 5u);
  // The id, holding "/" and "?", went as one segment.
  EXPECT_EQ(backend_.requests()[2].rawPath, "/go-api/pm/projects/p%2F2%3Fx/overrides");
}

TEST_F(CadixCountersTest, AFailingProjectListIsTheErrorStateAndANonListCountsNothing) {
  answer("/go-api/pm/projects", R"({"items": []})");
  EXPECT_EQ(loaded(cadixOverrideCountProvider), 0);

  answer("/go-api/pm/projects", R"({"message": "Access denied"})", 403);
  container_.invalidate(cadixOverrideCountProvider);
  // The failure arrives through the event loop, so the state is polled until it shows the error.
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return container_.read(cadixOverrideCountProvider).hasError(); }));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/pm/projects/p1/overrides"), 0u);
}

}  // namespace
}  // namespace cadix::cadix_counters_test
