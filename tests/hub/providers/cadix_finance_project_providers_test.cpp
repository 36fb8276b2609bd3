/*
 * Tests the providers for one project's finance data: the money state, purchase orders, supplier
 * invoices, payments and daily logs, the bundle that combines these five, and the line items and
 * contacts offered for choice. The fixture registers one set of replies for project p1, and a test
 * overrides single paths where it needs another body. The single providers are checked for path,
 * encoding and strict reply shapes. The bundle tests then show that a failure or an invalidation
 * of a member passes through to the bundle, while the other members keep their loaded values.
 * Changes published by record kind are followed to the reads they refresh.
 */
#include "hub/providers/cadix_finance_project_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <algorithm>
#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "platform/http/argument_error.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/support/run_loop.h"

namespace cadix::finance_project_providers_test {
namespace {

using tessarel::JsonTypeError;

constexpr const char* kFinance = "/go-api/finance/projects/p1";

class CadixFinanceProjectProvidersTest : public test::FinanceProviderTest {
 protected:
  // Every list of p1 answered with one record, the money state with its name.
  void answerProjectP1() {
    answer(std::string(kFinance) + "/money-state", R"({"projectId": "p1", "projectName": "Kurrajong St"})");
    answer(std::string(kFinance) + "/purchase-orders", R"([{"id": "po1"}])");
    // This list alone holds two records, so a bundle that mixed up its lists would show the wrong
    // sizes.
    answer(std::string(kFinance) + "/supplier-invoices", R"([{"id": "inv1"}, {"id": "inv2"}])");
    answer(std::string(kFinance) + "/payments", R"([{"id": "pay1"}])");
    answer(std::string(kFinance) + "/daily-logs", R"([{"id": "log1"}])");
  }
};

TEST_F(CadixFinanceProjectProvidersTest, EachListAsksItsPathAndReadsItsRecordsInReplyOrder) {
  answerProjectP1();
  // An issue needs a non-blank id to become an option, so the second and third entries are
  // dropped. The last one has no name and is shown by its id, "i2".
  answer("/go-api/pm/projects/p1/issues",
         R"([{"id": "i1", "name": "Roof"}, {"name": "No id"}, {"id": "  "}, {"id": "i2"}])");
  const auto options = loaded(cadixFinanceLineItemsProvider("p1"));
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].name, "Roof");
  EXPECT_EQ(options[1].name, "i2");
  EXPECT_EQ(loaded(cadixFinanceMoneyStateProvider("p1")).projectName, "Kurrajong St");
  EXPECT_EQ(loaded(cadixFinancePurchaseOrdersProvider("p1")).at(0).id, "po1");
  EXPECT_EQ(loaded(cadixFinanceSupplierInvoicesProvider("p1")).at(1).id, "inv2");
  EXPECT_EQ(loaded(cadixFinancePaymentsProvider("p1")).at(0).id, "pay1");
  EXPECT_EQ(loaded(cadixFinanceDailyLogsProvider("p1")).at(0).id, "log1");
  // The requests are expected in the order of the loads above, since each load completes before
  // the next begins.
  EXPECT_EQ(sent(),
            (std::vector<std::string>{
                "GET /go-api/pm/projects/p1/issues", "GET /go-api/finance/projects/p1/money-state",
                "GET /go-api/finance/projects/p1/purchase-orders", "GET /go-api/finance/projects/p1/supplier-invoices",
                "GET /go-api/finance/projects/p1/payments", "GET /go-api/finance/projects/p1/daily-logs"}));
  EXPECT_EQ(backend_.requests()[0].headers.get("Authorization"), clientBearer());
  EXPECT_EQ(cadixFinancePaymentsProvider("p1").name(), "cadixFinancePaymentsProvider(p1)");
}

TEST_F(CadixFinanceProjectProvidersTest, TheProjectIdIsOneEncodedSegment) {
  // The fake backend matches the decoded path, so the reply is registered with a plain space and
  // slash, while the sent line shows them as %20 and %2F. An unencoded slash would split the id
  // into two segments.
  answer("/go-api/finance/projects/p 1/x/payments", "[]");
  (void)loaded(cadixFinancePaymentsProvider("p 1/x"));
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /go-api/finance/projects/p%201%2Fx/payments"});
}

TEST_F(CadixFinanceProjectProvidersTest, OnlyABareArrayOrForTheMoneyStateAnObjectIsAccepted) {
  // `field` tells where reading failed: "reply" when the whole body has the wrong shape, "reply
  // element" when the array is right but an entry, here the 3, is not an object. A list wrapped in
  // `items` is refused as well.
  const struct {
    const char* path;
    const char* body;
    const char* field;
  } cases[] = {
      {"/purchase-orders", R"({"items": [{"id": "po1"}]})", "reply"},
      {"/purchase-orders", "", "reply"},
      {"/purchase-orders", R"([{"id": "po1"}, 3])", "reply element"},
      {"/money-state", "", "reply"},
      {"/money-state", "[]", "reply"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.path) + " " + row.body);
    answer(std::string(kFinance) + row.path, row.body);
    // Both providers are invalidated in each row, whichever of them it tests, so an earlier result
    // or error is not served again.
    container_.invalidate(cadixFinancePurchaseOrdersProvider("p1"));
    container_.invalidate(cadixFinanceMoneyStateProvider("p1"));
    const std::string field =
        std::string(row.path) == "/money-state"
            ? tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceMoneyStateProvider("p1"))).field()
            : tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinancePurchaseOrdersProvider("p1")))
                  .field();
    EXPECT_EQ(field, row.field);
  }
  // An empty body is read as null, and these lists refuse null instead of showing an empty list;
  // `found()` reports what was there.
  for (const char* tail : {"/supplier-invoices", "/payments", "/daily-logs"}) answer(std::string(kFinance) + tail, "");
  answer("/go-api/pm/projects/p1/issues", "");
  EXPECT_EQ(
      tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceSupplierInvoicesProvider("p1"))).found(),
      "null");
  EXPECT_EQ(tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinancePaymentsProvider("p1"))).found(),
            "null");
  EXPECT_EQ(tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceDailyLogsProvider("p1"))).found(),
            "null");
  EXPECT_EQ(tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceLineItemsProvider("p1"))).found(),
            "null");
}

TEST_F(CadixFinanceProjectProvidersTest, TheBundleNeedsAProjectIdAndFailsWhenAnyOfItsFiveFails) {
  // An id of spaces is treated like an empty one. The bundle refuses both before any member loads,
  // as the empty request list shows.
  for (const char* blank : {"", "  "}) {
    const auto error = tessarel::test::failureOf<tessarel::platform::ArgumentError>(
        container_.future(cadixFinanceProjectBundleProvider(blank)));
    EXPECT_EQ(error.message(), "projectId is required");
  }
  EXPECT_TRUE(backend_.requests().empty());

  answerProjectP1();
  // Replaces just the payments reply with a wrapped list. The other four members are fine, yet the
  // bundle fails with the payments error.
  answer(std::string(kFinance) + "/payments", R"({"payments": []})");
  EXPECT_EQ(
      tessarel::test::failureOf<JsonTypeError>(container_.future(cadixFinanceProjectBundleProvider("p1"))).field(),
      "reply");

  answer(std::string(kFinance) + "/payments", R"([{"id": "pay1"}])");
  // Invalidating the failed member is enough; the bundle depends on it and recovers without being
  // invalidated itself.
  container_.invalidate(cadixFinancePaymentsProvider("p1"));
  tessarel::test::pumpEvents();
  const CadixFinanceProjectBundle bundle = loaded(cadixFinanceProjectBundleProvider("p1"));
  EXPECT_EQ(bundle.purchaseOrders.size(), 1u);
  EXPECT_EQ(bundle.invoices.size(), 2u);
  EXPECT_EQ(bundle.payments.size(), 1u);
  EXPECT_EQ(bundle.dailyLogs.size(), 1u);
}

TEST_F(CadixFinanceProjectProvidersTest, TheBundleRebuildsWhenAnyOfItsFiveIsInvalidatedAndRefetchesOnlyThatOne) {
  answerProjectP1();
  watchReloads("bundle", cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixFinanceProjectBundleProvider("p1"));
  EXPECT_EQ(backend_.requests().size(), 5u);
  // The members are providers of different types, so the table refers to them through their common
  // base, which is all that `invalidate` needs here.
  const struct {
    const tessarel::platform::ProviderBase& provider;
    const char* path;
  } five[] = {{cadixFinanceMoneyStateProvider("p1"), "/money-state"},
              {cadixFinancePurchaseOrdersProvider("p1"), "/purchase-orders"},
              {cadixFinanceSupplierInvoicesProvider("p1"), "/supplier-invoices"},
              {cadixFinancePaymentsProvider("p1"), "/payments"},
              {cadixFinanceDailyLogsProvider("p1"), "/daily-logs"}};
  for (const auto& member : five) {
    SCOPED_TRACE(member.path);
    reloads.clear();
    backend_.clearRequests();
    container_.invalidate(member.provider);
    tessarel::test::pumpEvents();
    (void)loaded(cadixFinanceProjectBundleProvider("p1"));
    EXPECT_EQ(reloads, std::vector<std::string>{"bundle"});
    // Invalidating the payments, for instance, sends one GET for the payments; the bundle takes
    // the other four from what is already loaded.
    EXPECT_EQ(sent(), std::vector<std::string>{"GET " + std::string(kFinance) + member.path});
  }
}

TEST_F(CadixFinanceProjectProvidersTest, AChangeRereadsTheListsOfItsKindAndTheMoneyStateThatSumsIt) {
  struct Case {
    const char* kind;
    std::vector<std::string> reloads;
  };
  // The names are in alphabetical order to match the sorted result. An issue refreshes the line
  // items, which are outside the bundle, and the bundle follows through the money state. A daily
  // log leaves the money state alone, a variation has no list of its own here, and a project
  // change reloads nothing.
  const Case cases[] = {
      {record_kind::payment, {"bundle", "money", "payments"}},
      {record_kind::invoice, {"bundle", "invoices", "money"}},
      {record_kind::purchaseOrder, {"bundle", "money", "orders"}},
      {record_kind::dailyLog, {"bundle", "logs"}},
      {record_kind::issue, {"bundle", "lineItems", "money"}},
      {record_kind::variation, {"bundle", "money"}},
      {record_kind::project, {}},
  };
  answerProjectP1();
  answer("/go-api/pm/projects/p1/issues", "[]");
  watchReloads("lineItems", cadixFinanceLineItemsProvider("p1"));
  watchReloads("money", cadixFinanceMoneyStateProvider("p1"));
  watchReloads("orders", cadixFinancePurchaseOrdersProvider("p1"));
  watchReloads("invoices", cadixFinanceSupplierInvoicesProvider("p1"));
  watchReloads("payments", cadixFinancePaymentsProvider("p1"));
  watchReloads("logs", cadixFinanceDailyLogsProvider("p1"));
  watchReloads("bundle", cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixFinanceLineItemsProvider("p1"));
  for (const Case& c : cases) {
    tessarel::test::runUntilIdle();
    reloads.clear();
    backend_.clearRequests();
    tessarel::platform::publishChange(container_, {c.kind, "x1"});
    (void)loaded(cadixFinanceProjectBundleProvider("p1"));
    (void)loaded(cadixFinanceLineItemsProvider("p1"));
    tessarel::test::runUntilIdle();
    std::ranges::sort(reloads);
    EXPECT_EQ(reloads, c.reloads) << c.kind;
    // A changed list and the bundle built on it must not both fetch: each path that was asked at
    // all was asked once.
    for (const auto& [path, count] : countsByPath()) EXPECT_EQ(count, 1) << c.kind << " " << path;
  }
}

TEST_F(CadixFinanceProjectProvidersTest, ContactsAreTheFirstPageSortedByTheirLabelIgnoringCase) {
  answer("/go-api/marketing/contacts",
         tessarel::test::persistedContactPage(
             R"([{"uid": "c1", "displayName": "beta"}, {"uid": "c2", "displayName": "Unnamed contact"},
                 {"uid": "c3", "displayName": " Alpha "}])"));
  std::vector<std::string> labels;
  for (const tessarel::Contact& contact : loaded(cadixFinanceContactsProvider)) {
    labels.push_back(financeContactLabel(contact));
  }
  // Ignoring case puts "beta" before "Unnamed contact"; a plain character comparison would put the
  // capital U first. " Alpha " is trimmed before it is shown.
  EXPECT_EQ(labels, (std::vector<std::string>{"Alpha", "beta", "Unnamed contact"}));
  EXPECT_EQ(sent(), std::vector<std::string>{"GET /go-api/marketing/contacts?offset=0&limit=100"});
}

TEST_F(CadixFinanceProjectProvidersTest, AContactIsLabelledByItsTrimmedNameCompanyOrEmail) {
  // The rows fix the order of preference: name, then company, then e-mail. A text of spaces counts
  // as missing at each step, so the third row passes over a blank company to reach "e@x", and the
  // last row ends at the fixed label.
  const struct {
    const char* label;
    tessarel::Contact contact;
    const char* expected;
  } cases[] = {
      {"the name", {.displayName = " Ace ", .email = "a@x"}, "Ace"},
      {"the company when the name is blank", {.displayName = "  ", .companyName = "  Ridge Co  "}, "Ridge Co"},
      {"the e-mail when both are blank", {.displayName = "", .email = " e@x ", .companyName = " "}, "e@x"},
      {"none of them", {.displayName = " ", .email = "   "}, "Unnamed contact"},
  };
  for (const auto& row : cases) EXPECT_EQ(financeContactLabel(row.contact), row.expected) << row.label;
}

}  // namespace
}  // namespace cadix::finance_project_providers_test
