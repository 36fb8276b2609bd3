/*
 * Checks the company currency and the open-proposal count, two values derived from the project
 * list. The currency is read as a plain value once the list has loaded, while the count loads the
 * list and then the proposals of the projects in it. Failures are treated by level: a failing
 * project list fails the count, but one failing project is skipped, logged and flagged as partial.
 * The last test publishes a change and expects the count to follow.
 */
#include "hub/providers/finance_hub_providers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/files/log_records.h"

namespace cadix::finance_hub_providers_test {
namespace {

using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

class FinanceHubProvidersTest : public test::FinanceProviderTest {
 protected:
  // Waits for the project list first, because the currency provider hands back a value at once and
  // gives the fallback while it has no list.
  std::string currency() {
    (void)tessarel::test::runUntilComplete(container_.future(projectProvider));
    return container_.read(cadixCompanyCurrencyProvider);
  }
};

TEST_F(FinanceHubProvidersTest, TheCurrencyIsTheFirstNonBlankOfTheProjectListElseNzdAndFollowsTheList) {
  // The first row skips a missing and a two-space currency, then takes " AUD " trimmed to "AUD";
  // the later "USD" shows that the search stops at the first match.
  const struct {
    const char* label;
    const char* projects;
    const char* code;
  } cases[] = {
      {"missing, blank, then spaced", R"([{"id": "a"}, {"id": "b", "currency": "  "}, {"id": "c", "currency": " AUD "},
                                          {"id": "d", "currency": "USD"}])",
       "AUD"},
      {"none has one", R"([{"id": "a"}, {"id": "b", "currency": ""}])", "NZD"},
      {"no projects", "[]", "NZD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    answer("/go-api/pm/projects", c.projects);
    // Follows the new answer, so the refetch it causes sees this row's projects and not the
    // previous row's.
    container_.invalidate(projectProvider);
    EXPECT_EQ(currency(), c.code);
  }
}

TEST_F(FinanceHubProvidersTest, ACurrencyWithoutAProjectListIsNzd) {
  answer("GET", "/go-api/pm/projects", "{}", 500);
  // Read without waiting for the list, so the fallback has to be there straight away and no error
  // may escape.
  EXPECT_EQ(container_.read(cadixCompanyCurrencyProvider), "NZD");
}

TEST_F(FinanceHubProvidersTest, OpenProposalsAreProposedUndecidedAndNeitherBlockedNorSuppressed) {
  answer("/go-api/pm/projects", R"([{"id": "p1"}, {"id": "p2"}])");
  // Four of these count: a, b, c and d. The policy outcome rules out e and f, the decision rules
  // out g and the state rules out h. With i from p2 the total is 5.
  answer("/go-api/pm/projects/p1/proposals", R"([
    {"id": "a", "state": "PROPOSED"},
    {"id": "b", "state": "PROPOSED", "policyOutcome": "QUEUED"},
    {"id": "c", "state": "PROPOSED", "policyOutcome": "AUTO_COMMITTED"},
    {"id": "d", "state": "PROPOSED", "policyOutcome": "DEAD_LETTERED"},
    {"id": "e", "state": "PROPOSED", "policyOutcome": "BLOCKED"},
    {"id": "f", "state": "PROPOSED", "policyOutcome": "SUPPRESSED"},
    {"id": "g", "state": "PROPOSED", "decision": {"id": "x", "gesture": "APPROVE"}},
    {"id": "h", "state": "SET"}])");
  answer("/go-api/pm/projects/p2/proposals", R"([{"id": "i", "state": "PROPOSED"}])");
  EXPECT_EQ(loaded(financeOpenProposalsProvider), (FinanceOpenProposals{.count = 5, .partial = false}));
  // Compares the full request list, so a repeated read of the projects or of one project's
  // proposals would fail here.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/pm/projects", "GET /go-api/pm/projects/p1/proposals",
                                              "GET /go-api/pm/projects/p2/proposals"}));
}

TEST_F(FinanceHubProvidersTest, AProjectWhoseProposalsFailIsLoggedSkippedAndMakesThePartialRead) {
  tessarel::test::startRecordingLogs();
  answer("/go-api/pm/projects", R"([{"id": "p1"}, {"id": "p2"}, {"id": "p3"}])");
  // Proposals with an id and no state count as open. That gives 1 from p1 and 2 from p3, so 3 with
  // p2 skipped.
  answer("/go-api/pm/projects/p1/proposals", R"([{"id": "a"}])");
  answer("GET", "/go-api/pm/projects/p2/proposals", R"({"message": "down"})", 500);
  answer("/go-api/pm/projects/p3/proposals", R"([{"id": "b"}, {"id": "c"}])");
  EXPECT_EQ(loaded(financeOpenProposalsProvider), (FinanceOpenProposals{.count = 3, .partial = true}));
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines()) {
    // The project id is part of the line, so a reader of the log can tell which project the
    // partial count lacks.
    if (line.starts_with("warn Open-proposal read failed for project p2: ")) ++logged;
  }
  EXPECT_EQ(logged, 1);
}

// Without the list there is no project to skip, so the task fails and does not report a count of
// zero.
TEST_F(FinanceHubProvidersTest, AFailingProjectListFailsTheCount) {
  answer("GET", "/go-api/pm/projects", R"({"message": "no"})", 500);
  EXPECT_FALSE(
      tessarel::test::failureMessageOf<std::exception>(container_.future(financeOpenProposalsProvider)).empty());
}

TEST_F(FinanceHubProvidersTest, TheCountFollowsAProjectsProposalList) {
  answer("/go-api/pm/projects", R"([{"id": "p1"}])");
  answer("/go-api/pm/projects/p1/proposals", R"([{"id": "a"}])");
  watchReloads("open", financeOpenProposalsProvider);
  EXPECT_EQ(loaded(financeOpenProposalsProvider).count, 1);
  // The longer list has to be in place before the change is published, since the refetch may begin
  // as soon as the loop turns.
  answer("/go-api/pm/projects/p1/proposals", R"([{"id": "a"}, {"id": "b"}])");
  // The change names the proposal, not its project; the count still has to go from 1 to 2.
  tessarel::platform::publishChange(container_, {record_kind::proposal, "b"});
  tessarel::test::pumpEvents();
  EXPECT_EQ(loaded(financeOpenProposalsProvider).count, 2);
}

}  // namespace
}  // namespace cadix::finance_hub_providers_test
