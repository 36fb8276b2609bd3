/*
 * Loads the AP inbox queue and a project's invoices through their providers against canned
 * replies. The tests cover the accepted body shapes, the failure of a whole load on one bad
 * invoice, and the reloads that a published change sets off. Reloads are recorded by name in a
 * list shared with the fixture's watchers, so it must be cleared after the first loads.
 */
#include "hub/providers/ap_inbox_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "platform/json/format_error.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"

namespace cadix::ap_inbox_providers_test {
namespace {

class ApInboxProvidersTest : public test::FinanceProviderTest {
 protected:
  // Keeps the order and any repeats, so comparing ids also checks the order of the list.
  std::vector<std::string> ids(const std::vector<ApInboxMatch>& invoices) {
    std::vector<std::string> seen;
    for (const ApInboxMatch& invoice : invoices) seen.push_back(invoice.id);
    return seen;
  }
};

TEST_F(ApInboxProvidersTest, TheQueueReadsTheBareListOrItsItemsEnvelopeAndAProjectOnlyTheBareList) {
  // The same body is served to both providers. Entries that are not objects, such as the 3, are
  // skipped, and a body of the wrong shape gives an empty list rather than an error.
  const struct {
    const char* label;
    const char* body;
    std::vector<std::string> queue;
    std::vector<std::string> project;
  } cases[] = {
      {"bare list", R"([{"id": "a"}, 3, {"id": "b"}])", {"a", "b"}, {"a", "b"}},
      {"envelope", R"({"items": [{"id": "a"}, {"id": "b"}]})", {"a", "b"}, {}},
      {"envelope without a list", R"({"items": {"id": "a"}})", {}, {}},
      {"empty body", "", {}, {}},
      {"a number", "7", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    answer("/go-api/pm/ap-inbox", c.body);
    answer("/go-api/pm/projects/p 1/invoices", c.body);
    // Both providers still hold the previous row's result, so without invalidating them the new
    // body would not be read.
    container_.invalidate(cadixApInboxMatchProvider);
    container_.invalidate(cadixProjectInvoicesRichProvider("p 1"));
    EXPECT_EQ(ids(loaded(cadixApInboxMatchProvider)), c.queue);
    EXPECT_EQ(ids(loaded(cadixProjectInvoicesRichProvider("p 1"))), c.project);
  }
  // The reply is registered under the plain path, but the space in "p 1" must go out encoded as
  // %20.
  EXPECT_EQ(sent().back(), "GET /go-api/pm/projects/p%201/invoices");
}

TEST_F(ApInboxProvidersTest, AnInvoiceWithAnUnknownCostTypeFailsTheWholeQueue) {
  // Invoice "a" is valid, yet it is not returned either: the bad line on "b" fails the load as a
  // whole.
  answer("/go-api/pm/ap-inbox", R"({"items": [{"id": "a"}, {"id": "b", "financeLines": [{"costType": "BOGUS"}]}]})");
  EXPECT_EQ(tessarel::test::failureMessageOf<tessarel::FormatError>(container_.future(cadixApInboxMatchProvider)),
            "Unsupported cost type: BOGUS");
}

TEST_F(ApInboxProvidersTest, AnInvoiceChangeRereadsTheQueueAndEveryProjectsInvoicesAndNothingElseDoes) {
  answer("/go-api/pm/ap-inbox", "[]");
  answer("/go-api/pm/projects/p1/invoices", "[]");
  watchReloads("queue", cadixApInboxMatchProvider);
  watchReloads("project", cadixProjectInvoicesRichProvider("p1"));
  (void)loaded(cadixApInboxMatchProvider);
  (void)loaded(cadixProjectInvoicesRichProvider("p1"));
  // Drops whatever the first loads recorded, so that what follows comes from the published changes
  // alone.
  reloads.clear();
  tessarel::platform::publishChange(container_, {record_kind::payment, "pay-1"});
  tessarel::test::pumpEvents();
  EXPECT_EQ(reloads, (std::vector<std::string>{}));
  tessarel::platform::publishChange(container_, {record_kind::invoice, "v1"});
  tessarel::test::pumpEvents();
  // The order in which the two providers reload is not part of the rule, so it is sorted away.
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"project", "queue"}));
}

}  // namespace
}  // namespace cadix::ap_inbox_providers_test
