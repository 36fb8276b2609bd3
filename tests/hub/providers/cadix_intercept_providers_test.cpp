/*
 * Drives the dial, hold point and override providers, and the writes beside them, against a fake
 * backend. The fixture registers one answer per path; a test then loads a provider or runs a write
 * and compares the requests sent or the names collected in reloads. Those names come from
 * watchAll, which has to run after a test has registered its answers and before its write. Each
 * write is followed by pumping the event loop, since reloads are recorded only as the loop runs.
 */
#include "hub/providers/cadix_intercept_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_counters.h"
#include "tests/hub/providers/finance_provider_test_support.h"

namespace cadix::intercept_providers_test {
namespace {

using tessarel::test::runUntilComplete;

// The space shows how paths are escaped: answers are registered under the plain path, while sent()
// reports prj%201.
constexpr const char* kProject = "prj 1";
constexpr const char* kHoldPoints = "/go-api/pm/projects/prj 1/hold-points";
constexpr const char* kOverrides = "/go-api/pm/projects/prj 1/overrides";

// Auckland; prj 1 with its three lists and the feeds a release refreshes.
class CadixInterceptProvidersTest : public test::FinanceProviderTest {
 protected:
  CadixInterceptProvidersTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    answer("/go-api/pm/projects/prj 1/automation", R"([{"id": "d1", "jobKey": "invoice_match"}])");
    // The bare 5 is not an object and h2 carries no active flag; the list test expects two hold
    // points from these three elements.
    answer(kHoldPoints, R"([{"id": "h1", "active": true}, 5, {"id": "h2"}])");
    answer(kOverrides, R"({"items": []})");
    answer("/go-api/pm/projects", R"([{"id": "prj 1"}])");
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
    answer("/go-api/pm/projects/prj 1/attention", R"({"contractVersion": 1, "total": 0, "items": []})");
  }

  // Subscribes to every provider a write here may touch, each under the label that later appears
  // in reloads. The first loads are pumped through and then cleared, so what a test finds
  // afterwards comes from its own write.
  void watchAll() {
    watchReloads("dials", cadixAutomationDialsProvider(kProject));
    watchReloads("holdPoints", cadixHoldPointsProvider(kProject));
    watchReloads("overrides", cadixOverridesProvider(kProject));
    watchReloads("overrideCount", cadixOverrideCountProvider);
    watchReloads("awaiting", cadixAwaitingProvider);
    // Attention entries are keyed by project and audience, so two audiences with and without a
    // project id give four separate watchers; nullopt stands for the whole portfolio.
    for (const DayRailScope audience : {DayRailScope::mine, DayRailScope::team}) {
      const std::string who = audience == DayRailScope::mine ? "mine" : "team";
      watchReloads("project/" + who, cadixAttentionProvider({.projectId = kProject, .scope = audience}));
      watchReloads("portfolio/" + who, cadixAttentionProvider({.projectId = std::nullopt, .scope = audience}));
    }
    tessarel::test::pumpEvents();
    reloads.clear();
  }
};

TEST_F(CadixInterceptProvidersTest, ListsAreFetchedOnceAndKeptUntilInvalidated) {
  EXPECT_EQ(loaded(cadixAutomationDialsProvider(kProject)).at(0).jobKey, "invoice_match");
  const std::vector<CadixHoldPoint> holdPoints = loaded(cadixHoldPointsProvider(kProject));
  ASSERT_EQ(holdPoints.size(), 2u);
  EXPECT_TRUE(holdPoints[0].active);
  EXPECT_TRUE(loaded(cadixOverridesProvider(kProject)).empty());
  (void)loaded(cadixHoldPointsProvider(kProject));
  // Hold points were loaded twice above but appear once, so the second read came from the kept
  // entry.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/pm/projects/prj%201/automation",
                                              "GET /go-api/pm/projects/prj%201/hold-points",
                                              "GET /go-api/pm/projects/prj%201/overrides"}));
  // Gives any cleanup of unwatched entries its turn; the request count staying at 3 shows that the
  // next read still found the overrides.
  tessarel::test::pumpEvents();
  // Nobody watches them now, and they stay.
  (void)loaded(cadixOverridesProvider(kProject));
  EXPECT_EQ(backend_.requests().size(), 3u);
  EXPECT_EQ(cadixHoldPointsProvider("p1").name(), "cadixHoldPointsProvider(p1)");
}

TEST_F(CadixInterceptProvidersTest, AFailedListIsTheEntrysError) {
  // Replaces the fixture's answer for this path, so the load meets a 500 and rethrows it as
  // ApiError.
  answer("GET", kHoldPoints, R"({"message": "down"})", 500);
  EXPECT_THROW((void)loaded(cadixHoldPointsProvider(kProject)), tessarel::ApiError);
}

TEST_F(CadixInterceptProvidersTest, EachWriteReloadsWhatItChangedAndNothingElse) {
  answer("PUT", "/go-api/pm/projects/prj 1/automation", "");
  answer("POST", kHoldPoints, R"({"id": "h3"})");
  answer("POST", kOverrides, R"({"id": "o3"})");
  answer("POST", "/go-api/pm/projects/prj 1/hold-points/h 1/release", R"({"requeued": 2})");
  answer("POST", "/go-api/pm/projects/prj 1/overrides/o1/release", "");
  watchAll();

  runUntilComplete(
      putAutomationDial(container_, kProject, "invoice_match", CadixAutomationLevel::autoCommitAlways, 250));
  tessarel::test::pumpEvents();
  EXPECT_EQ(reloads, std::vector<std::string>{"dials"});
  reloads.clear();
  // The returned id is taken from the answer's body, here h3.
  EXPECT_EQ(runUntilComplete(createHoldPoint(container_, kProject, "SUPPLIER", "steelco", "Late twice")), "h3");
  tessarel::test::pumpEvents();
  EXPECT_EQ(reloads, std::vector<std::string>{"holdPoints"});
  reloads.clear();
  EXPECT_EQ(runUntilComplete(createProjectOverride(container_, kProject, "On site 7am", "DELIVERY:d1", "PROJECT")),
            "o3");
  tessarel::test::pumpEvents();
  // One write can reload several providers, so the names are sorted and the expected lists stand
  // in alphabetical order. Comparing whole vectors also catches a provider that reloads twice.
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"overrideCount", "overrides"}));
  reloads.clear();
  // The 2 is the requeued count from the answer. A hold point release reaches the awaiting list
  // and all four attention feeds, but leaves dials and both override providers alone.
  EXPECT_EQ(runUntilComplete(releaseHoldPoint(container_, kProject, "h 1")), 2);
  tessarel::test::pumpEvents();
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"awaiting", "holdPoints", "portfolio/mine", "portfolio/team",
                                               "project/mine", "project/team"}));
  reloads.clear();
  // This release is answered with an empty body, which counts as 0 requeued and not as an error.
  EXPECT_EQ(runUntilComplete(releaseProjectOverride(container_, kProject, "o1")), 0);
  tessarel::test::pumpEvents();
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"awaiting", "overrideCount", "overrides", "portfolio/mine",
                                               "portfolio/team", "project/mine", "project/team"}));
}

TEST_F(CadixInterceptProvidersTest, ARefusedWriteReloadsNothing) {
  answer("POST", "/go-api/pm/projects/prj 1/overrides/o1/release", R"({"message": "no"})", 403);
  answer("PUT", "/go-api/pm/projects/prj 1/automation", R"({"message": "locked"})", 409);
  watchAll();
  EXPECT_THROW(runUntilComplete(releaseProjectOverride(container_, kProject, "o1")), tessarel::ApiError);
  EXPECT_THROW(runUntilComplete(putAutomationDial(container_, kProject, "x", CadixAutomationLevel::proposeOnly, 0)),
               tessarel::ApiError);
  // Without this pump a reload still waiting in the loop would go unseen and the empty check would
  // pass for the wrong reason.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(reloads.empty());
}

}  // namespace
}  // namespace cadix::intercept_providers_test
