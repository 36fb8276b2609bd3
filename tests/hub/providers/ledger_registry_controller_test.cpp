/*
 * Tests the ledger registry in two parts: pure rules that turn connections, sync health and field
 * mappings into display text and back, and requests that pull payments or save a mapping. After a
 * successful write the cached connection list is loaded again, which the tests see as a second
 * listing request. The per-connection controller keeps its running work and its outcome apart from
 * the card or dialog showing it, so a later binding for the same id finds both, and each result
 * can be taken only once.
 */
#include "hub/providers/ledger_registry_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::ledger_registry_controller_test {
namespace {

using tessarel::Json;

CadixFinanceCompanyLedgerConnection rowOf(const Json& json) {
  return CadixFinanceCompanyLedgerConnection::fromJson(json);
}

TEST(LedgerRegistryRulesTest, TheHeaderCountsOneConnectionApartFromAnyOtherNumber) {
  EXPECT_EQ(ledgerConnectionCountText(1), "1 connection");
  EXPECT_EQ(ledgerConnectionCountText(0), "0 connections");
  EXPECT_EQ(ledgerConnectionCountText(3), "3 connections");
  EXPECT_EQ(ledgerCostTypesMappedText(1), "1 cost type mapped");
  EXPECT_EQ(ledgerCostTypesMappedText(2), "2 cost types mapped");
}

TEST(LedgerRegistryRulesTest, TheSyncLineIsNeverSyncedOrTheLastSyncInLocalTime) {
  // Fixes the local zone so the expected text does not depend on the machine. The setting applies
  // to the whole process from here on.
  setenv("TZ", "Pacific/Auckland", 1);
  EXPECT_EQ(ledgerLastSyncText(CadixFinanceLedgerSyncHealth{}), "Never synced");
  const CadixFinanceLedgerSyncHealth health =
      CadixFinanceLedgerSyncHealth::fromJson({{"lastSyncedAt", "2026-03-05T01:30:00Z"}, {"pushCount", 4}});
  // Auckland is on daylight time in early March, 13 hours ahead of UTC, so 01:30 becomes 14:30 on
  // the same day.
  EXPECT_EQ(ledgerLastSyncText(health), "Last successful sync 5 Mar 2026 14:30");
  // The reply has no pull count, and the missing number reads as 0.
  EXPECT_EQ(ledgerSyncCountsText(health), "4 pushed \u00b7 0 pulled");
}

TEST(LedgerRegistryRulesTest, ABlankProjectIsUnassignedOnTheCardAndInTheDisconnectQuestion) {
  // The project name is two spaces rather than missing, so the label has to test for blank text
  // and not just for empty text.
  const CadixFinanceCompanyLedgerConnection row =
      rowOf({{"id", "l1"}, {"provider", "sage"}, {"projectName", "  "}, {"status", "connected"}});
  EXPECT_EQ(ledgerProjectLabel(row), "Unassigned");
  EXPECT_EQ(ledgerDisconnectQuestion(row),
            "Cadix stops pushing bills and pulling payments for sage on Unassigned. Already-synced records are kept.");
  EXPECT_TRUE(row.connection.isConnected()) << "a lower-case status counts as connected";
}

TEST(LedgerRegistryRulesTest, TheMappingSummaryListsWhatIsSetInOrder) {
  struct Case {
    const char* what;
    std::string settings;
    bool configured;
    std::vector<std::string> lines;
    std::size_t costTypes;
  };
  // Being configured and having lines to show are separate: cost-type values alone, or a tracking
  // value without its name, count as configured yet give no line.
  const std::vector<Case> cases{
      {"nothing set", "", false, {}, 0},
      {"only cost-type values: configured, no account line",
       R"({"costTypeTrackingValues": {"LABOUR": "Labour", "PLANT": "Hire"}})",
       true,
       {},
       2},
      {"everything",
       R"({"defaultAccountRef": "310", "defaultTaxRef": "INPUT", "projectTrackingName": "Job",
           "projectTrackingValue": "Storm", "costTypeTrackingName": "Cost type"})",
       true,
       {"Account 310", "Tax INPUT", "Project tracking Job = Storm", "Cost type tracking Cost type"},
       0},
      {"a tracking value without its name shows no project line", R"({"projectTrackingValue": "Storm"})", true, {}, 0},
      {"a tracking name without its value", R"({"projectTrackingName": "Job"})", true, {"Project tracking Job"}, 0},
  };
  for (const Case& c : cases) {
    // The first case passes an empty string, which must decode to an empty mapping rather than
    // fail.
    const CadixFinanceLedgerFieldMapping mapping = CadixFinanceLedgerFieldMapping::decode(c.settings);
    EXPECT_EQ(mapping.isConfigured(), c.configured) << c.what;
    EXPECT_EQ(ledgerMappingLines(mapping), c.lines) << c.what;
    EXPECT_EQ(mapping.costTypeTrackingValues.size(), c.costTypes) << c.what;
  }
}

TEST(LedgerRegistryRulesTest, APullCountsOnlyANumericPaymentsApplied) {
  struct Case {
    Json reply;
    std::string toast;
  };
  // A fraction is cut off, not rounded, so 2.9 gives 2. A number written as text, a null, a
  // missing member and a reply that is not an object each count as 0.
  const std::vector<Case> cases{
      {{{"paymentsApplied", 1}}, "Applied 1 payment"},        {{{"paymentsApplied", 2.9}}, "Applied 2 payments"},
      {{{"paymentsApplied", "3"}}, "Applied 0 payments"},     {Json::object(), "Applied 0 payments"},
      {{{"paymentsApplied", nullptr}}, "Applied 0 payments"}, {Json::array(), "Applied 0 payments"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ledgerPaymentsAppliedText(ledgerPaymentsApplied(c.reply)), c.toast) << c.reply.dump();
  }
}

TEST(LedgerRegistryRulesTest, TheDialogStartsFromTheMappingAndSavesTrimmedTextsKeepingUnknownMembers) {
  // The member invoiceStatusOnPush has no field in the dialog; it is there to show that saving
  // carries it through.
  const CadixFinanceLedgerFieldMapping stored = CadixFinanceLedgerFieldMapping::decode(
      R"({"defaultAccountRef": "310", "costTypeTrackingValues": {"MATERIALS": "Mat"}, "invoiceStatusOnPush": "DRAFT"})");
  LedgerMappingTexts texts = ledgerMappingTextsOf(stored);
  // The dialog offers five cost types in a fixed order, whether or not the mapping has a value for
  // them, so LABOUR appears with an empty text.
  ASSERT_EQ(texts.costTypeValues.size(), 5U);
  EXPECT_EQ(texts.costTypeValues[0], (std::pair<std::string, std::string>{"LABOUR", ""}));
  EXPECT_EQ(texts.costTypeValues[1], (std::pair<std::string, std::string>{"MATERIALS", "Mat"}));
  EXPECT_EQ(texts.costTypeValues[4].first, "OVERHEAD");
  EXPECT_EQ(texts.defaultAccountRef, "310");

  texts.defaultTaxRef = "  GST ";
  texts.costTypeValues[0].second = " Labour ";
  // Blanking a value that was set must drop its entry: MATERIALS is gone from the saved object
  // below, and only LABOUR remains.
  texts.costTypeValues[1].second = "   ";
  // Encoding and parsing again checks what would really be sent, not just the object in memory.
  const Json saved = tessarel::parseJson(ledgerMappingFromTexts(stored, texts).encode());
  EXPECT_EQ(saved.at("defaultTaxRef"), "GST");
  EXPECT_EQ(saved.at("invoiceStatusOnPush"), "DRAFT");
  EXPECT_EQ(saved.at("costTypeTrackingValues"), (Json{{"LABOUR", "Labour"}}));

  LedgerMappingTexts emptied = ledgerMappingTextsOf(stored);
  emptied.defaultAccountRef.clear();
  for (auto& entry : emptied.costTypeValues) entry.second.clear();
  const CadixFinanceLedgerFieldMapping cleared = ledgerMappingFromTexts(stored, emptied);
  const Json sent = tessarel::parseJson(cleared.encode());
  // Emptied fields are sent as empty texts and not left out; at() would throw on a missing member.
  for (const char* key :
       {"defaultAccountRef", "defaultTaxRef", "projectTrackingName", "projectTrackingValue", "costTypeTrackingName"}) {
    EXPECT_EQ(sent.at(key), "") << key;
  }
  EXPECT_EQ(sent.at("costTypeTrackingValues"), Json::object());
  // The stored member that the dialog does not know is carried along, but it does not make the
  // mapping count as configured.
  EXPECT_FALSE(cleared.isConfigured());
}

class LedgerRegistryRequestsTest : public test::FinanceProviderTest {
 protected:
  // Counts the requests made for the connection list: 1 after the first load, 2 once it has been
  // loaded again.
  [[nodiscard]] int listings() const { return countsByPath()["/go-api/finance/ledger-connections"]; }
};

TEST_F(LedgerRegistryRequestsTest, APullPostsAndDropsTheCachedConnections) {
  answer("/go-api/finance/ledger-connections", R"({"items": []})");
  answer("POST", "/go-api/pm/ledger-connections/l1/pull-payments", R"({"paymentsApplied": 3})");
  // The watch comes before the first load, so that dropping the cached list leads to a new request
  // by itself.
  watchReloads("connections", cadixFinanceCompanyLedgerConnectionsProvider);
  (void)loaded(cadixFinanceCompanyLedgerConnectionsProvider);
  EXPECT_EQ(tessarel::test::runUntilComplete(pullLedgerPayments(container_, "l1")), "Applied 3 payments");
  // The new listing comes after the pull has completed, so the loop has to run until the request
  // shows up.
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return listings() == 2; }));
}

TEST_F(LedgerRegistryRequestsTest, ASavedMappingIsPutAsJsonTextAndAFailureDropsNothing) {
  answer("/go-api/finance/ledger-connections", R"({"items": []})");
  answer("PUT", "/go-api/pm/ledger-connections/l1", R"({"id": "l1"})");
  watchReloads("connections", cadixFinanceCompanyLedgerConnectionsProvider);
  (void)loaded(cadixFinanceCompanyLedgerConnectionsProvider);
  const CadixFinanceLedgerFieldMapping mapping =
      CadixFinanceLedgerFieldMapping::decode(R"({"defaultAccountRef": "310", "keep": 1})");
  tessarel::test::runUntilComplete(saveLedgerFieldMapping(container_, "l1", mapping));
  const Json body = tessarel::parseJson(backend_.requests().back().body);
  // The settings travel as JSON text inside the JSON body, so they are parsed a second time below
  // to reach the "keep" member.
  EXPECT_TRUE(body.at("settings").is_string());
  EXPECT_EQ(tessarel::parseJson(body.at("settings").get<std::string>()).at("keep"), 1);
  EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return listings() == 2; }));

  answer("PUT", "/go-api/pm/ledger-connections/l2", R"({"message": "Invalid account"})", 422);
  // This function passes the failure on by throwing, unlike the controller's saveMapping, which
  // keeps it as a text to be taken.
  EXPECT_ANY_THROW(tessarel::test::runUntilComplete(saveLedgerFieldMapping(container_, "l2", mapping)));
  // Runs the loop until nothing is pending, so a reload wrongly started by the failure would have
  // had the chance to raise the count.
  tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(listings(), 2);
}

TEST_F(LedgerRegistryRequestsTest, APullRunsOnceWhileItsCardsComeAndGoAndItsOutcomeIsTakenOnce) {
  answer("/go-api/finance/ledger-connections", R"({"items": []})");
  answer("POST", "/go-api/pm/ledger-connections/l1/pull-payments", R"({"paymentsApplied": 2})");
  // The provider call inside decltype is never run; it only names the type. The pointer lets the
  // card be created here and let go before the test ends.
  auto card = std::make_unique<test::BoundController<decltype(ledgerConnectionControllerProvider(std::string()))>>(
      container_, ledgerConnectionControllerProvider("l1"));
  tessarel::platform::Future<void> pulling = (*card)->pullPayments();
  EXPECT_TRUE((*card)->busy());
  // The registry reloads and makes its card anew in one turn: the new card finds the pull running.
  card->release();
  // The release above goes through the arrow, so it is the bound controller's method and not the
  // one of unique_ptr, which would give up the pointer without destroying anything. Only after it
  // is the second card bound to the same id.
  test::BoundController again(container_, ledgerConnectionControllerProvider("l1"));
  EXPECT_TRUE(again->busy());
  // A future that is ready at once means that no work was started; the request count of 1 below
  // confirms it.
  EXPECT_TRUE(again->pullPayments().isReady()) << "a second press while the pull runs sends nothing";
  // The future came from the first card, yet its end must clear the busy state seen through the
  // second.
  tessarel::test::runUntilComplete(pulling);
  EXPECT_FALSE(again->busy());
  EXPECT_EQ(countsByPath()["/go-api/pm/ledger-connections/l1/pull-payments"], 1);
  // Taking the outcome also clears it, so the second call below returns nothing.
  const std::optional<LedgerConnectionController::Outcome> outcome = again->takeOutcome();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->text, "Applied 2 payments");
  EXPECT_FALSE(outcome->failed);
  EXPECT_FALSE(again->takeOutcome()) << "shown once";
}

TEST_F(LedgerRegistryRequestsTest, AMappingSaveEndsOnTheServerAfterItsDialogWentAndTellsTheNextOneItsFailure) {
  answer("/go-api/finance/ledger-connections", R"({"items": []})");
  answer("PUT", "/go-api/pm/ledger-connections/l1", R"({"id": "l1"})");
  const CadixFinanceLedgerFieldMapping mapping =
      CadixFinanceLedgerFieldMapping::decode(R"({"defaultAccountRef": "310"})");
  auto dialog = std::make_unique<test::BoundController<decltype(ledgerConnectionControllerProvider(std::string()))>>(
      container_, ledgerConnectionControllerProvider("l1"));
  tessarel::platform::Future<void> saving = (*dialog)->saveMapping(mapping);
  EXPECT_TRUE((*dialog)->busy()) << "the card's writes are off while the mapping saves";
  EXPECT_TRUE((*dialog)->saveMapping(mapping).isReady()) << "a second press while it saves sends nothing";
  // Destroys the binding while the PUT is under way; the save must still run to its end and be
  // sent exactly once.
  dialog.reset();
  tessarel::test::runUntilComplete(saving);
  EXPECT_EQ(countsByPath()["/go-api/pm/ledger-connections/l1"], 1);

  // From now on the same path refuses the save, so the second half of the test covers the failing
  // case.
  answer("PUT", "/go-api/pm/ledger-connections/l1", R"({"message": "Invalid account"})", 422);
  test::BoundController again(container_, ledgerConnectionControllerProvider("l1"));
  // The counter is compared with its earlier value because the successful save above may already
  // have raised it.
  const int saves = again->mappingSaves();
  // Completes without throwing although the server refused; the failure is fetched separately with
  // takeMappingFailure(), which puts "Save failed: " before the server's message.
  tessarel::test::runUntilComplete(again->saveMapping(mapping));
  EXPECT_EQ(again->mappingSaves(), saves) << "a failed save is no save";
  EXPECT_EQ(again->takeMappingFailure(), std::optional<std::string>("Save failed: Invalid account"));
  EXPECT_FALSE(again->takeMappingFailure()) << "shown once";
  // A failed save must free the controller as well, or the card's writes would stay off.
  EXPECT_FALSE(again->busy());
}

}  // namespace
}  // namespace cadix::ledger_registry_controller_test
