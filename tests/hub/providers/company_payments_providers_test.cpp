/*
 * Checks the payments and payables gathered from all projects, the payments of one project, and
 * which holders are read again when a payment changes. The company providers first read the
 * project list and then ask for each project's figures, so a case answers both levels. One
 * project's failed read does not fail the whole: it is logged, left out, and the result is marked
 * partial. The last case watches nine providers at once, publishes a single change and compares
 * the names of those that reloaded.
 */
#include "hub/providers/company_payments_providers.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/state/change_hub.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::company_payments_providers_test {
namespace {

class CompanyPaymentsProvidersTest : public test::FinanceProviderTest {
 protected:
  // One payment as JSON. An empty paidAt leaves the key out, which makes the payment undated.
  static std::string payment(const std::string& id, const std::string& paidAt) {
    return R"({"id": ")" + id + R"(", "amount": 100)" + (paidAt.empty() ? "" : R"(, "paidAt": ")" + paidAt + "\"") +
           "}";
  }
  std::vector<std::string> ids(const std::vector<CompanyPayment>& payments) {
    std::vector<std::string> seen;
    for (const CompanyPayment& p : payments) seen.push_back(p.id);
    return seen;
  }
};

TEST_F(CompanyPaymentsProvidersTest, OfFifteenPaymentsTheTwelveNewestShowAndTheUndatedAreDroppedFirst) {
  // The three names cover the three ways a project is labelled below: " Dock " is trimmed, while a
  // blank name and an absent one both give way to the id.
  answer("/go-api/pm/projects", R"([{"id": "p1", "name": " Dock "}, {"id": "p2", "name": "  "}, {"id": "p3"}])");
  std::string p1 = "[", p2 = "[", p3 = "[";
  for (int day = 1; day <= 5; ++day) {
    p1 += (day > 1 ? "," : "") + payment("a" + std::to_string(day), "2026-01-0" + std::to_string(day) + "T10:00:00Z");
    p2 += (day > 1 ? "," : "") + payment("b" + std::to_string(day), "2026-02-0" + std::to_string(day) + "T10:00:00Z");
  }
  // c1 and c3 have no date and c5 has one that cannot be read, so all three count as undated. That
  // leaves twelve dated payments: five of p1, five of p2, and c2 and c4.
  p3 += payment("c1", "") + "," + payment("c2", "2026-03-01T10:00:00Z") + "," + payment("c3", "") + "," +
        payment("c4", "2026-03-02") + "," + payment("c5", "not a date");
  answer("/go-api/pm/projects/p1/payments", p1 + "]");
  answer("/go-api/pm/projects/p2/payments", p2 + "]");
  answer("/go-api/pm/projects/p3/payments", p3 + "]");
  const CompanyPayments company = loaded(cadixCompanyPaymentsProvider);
  // Newest first across projects: March of p3, then February of p2, then January of p1. c4 has a
  // date without a time and still sorts among the others, ahead of c2 of the day before.
  EXPECT_EQ(ids(company.payments),
            (std::vector<std::string>{"c4", "c2", "b5", "b4", "b3", "b2", "b1", "a5", "a4", "a3", "a2", "a1"}));
  EXPECT_FALSE(company.partial);
  EXPECT_EQ(company.payments[0].projectName, "p3");
  EXPECT_EQ(company.payments[2].projectName, "p2");
  EXPECT_EQ(company.payments[7].projectName, "Dock");
  EXPECT_EQ(company.payments[7].projectId, "p1");
}

TEST_F(CompanyPaymentsProvidersTest, AFailingProjectIsLoggedSkippedAndMarksThePaymentsPartial) {
  // Recording starts before the read, since the warnings are written while the provider loads.
  tessarel::test::startRecordingLogs();
  answer("/go-api/pm/projects", R"([{"id": "p1"}, {"id": "p2"}, {"id": "p3"}])");
  answer("/go-api/pm/projects/p1/payments", "[" + payment("a", "2026-01-01T00:00:00Z") + "]");
  answer("GET", "/go-api/pm/projects/p2/payments", R"({"message": "down"})", 404);
  // An object where a list is expected counts as a project without payments: it adds nothing and,
  // unlike p2's 404, logs nothing.
  answer("/go-api/pm/projects/p3/payments", R"({"items": []})");
  const CompanyPayments company = loaded(cadixCompanyPaymentsProvider);
  EXPECT_EQ(ids(company.payments), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(company.partial);
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines()) {
    if (line.starts_with("warn Payments read failed for project p2: ")) ++logged;
    EXPECT_FALSE(line.find("project p3") != std::string::npos) << "an object reply is no failure: " << line;
  }
  // Exactly one warning: the failed project is reported once, not again for the total.
  EXPECT_EQ(logged, 1);
}

TEST_F(CompanyPaymentsProvidersTest, PayablesLeaveOutProjectsWithNoUnpaidInvoiceOrNothingUnpaidLargestFirst) {
  tessarel::test::startRecordingLogs();
  answer("/go-api/pm/projects", R"([{"id": "p1", "name": "One"}, {"id": "p2"}, {"id": "p3"}, {"id": "p4"},
                                    {"id": "p5", "name": "Five"}])");
  answer("/go-api/finance/projects/p1/money-state", R"({"payable": 20000, "payableInvoices": 1})");
  // Both figures must be above zero for a project to show. p2 owes 50000 but has no unpaid
  // invoice, and p3 has two invoices but owes nothing, so both are left out.
  answer("/go-api/finance/projects/p2/money-state", R"({"payable": 50000, "payableInvoices": 0})");
  answer("/go-api/finance/projects/p3/money-state", R"({"payable": 0, "payableInvoices": 2})");
  answer("GET", "/go-api/finance/projects/p4/money-state", R"({"message": "no"})", 404);
  answer("/go-api/finance/projects/p5/money-state", R"({"payable": 90000, "payableInvoices": 3})");
  const CompanyPayables company = loaded(cadixCompanyPayablesProvider);
  // p5 with 90000 comes before p1 with 20000, against the order of the project list. Each entry
  // holds id, name, number of unpaid invoices and amount.
  EXPECT_EQ(company.projects, (std::vector<CompanyPayableProject>{{"p5", "Five", 3, 90000}, {"p1", "One", 1, 20000}}));
  EXPECT_TRUE(company.partial);
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines()) {
    if (line.starts_with("warn Payables read failed for project p4: ")) ++logged;
  }
  EXPECT_EQ(logged, 1);
}

TEST_F(CompanyPaymentsProvidersTest, AProjectsPaymentsCarryTheKeyAsTheirProjectAndNoName) {
  // Both spellings of the path are answered, so the read succeeds either way and the check of the
  // sent request decides whether the id was encoded.
  answer("/go-api/pm/projects/p%2F1/payments", R"([{"id": "x", "method": "bank_transfer"}])");
  answer("/go-api/pm/projects/p/1/payments", R"([{"id": "x", "method": "bank_transfer"}])");
  const std::vector<CompanyPayment> payments = loaded(cadixProjectPaymentsRichProvider("p/1"));
  ASSERT_EQ(payments.size(), 1u);
  // The payment in the reply names no project. The id comes from the provider's key, in its plain
  // form and not as encoded for the path.
  EXPECT_EQ(payments[0].projectId, "p/1");
  EXPECT_EQ(payments[0].projectName, "");
  EXPECT_EQ(paymentMethodLabel(payments[0].method), "Bank transfer");
  EXPECT_EQ(sent().back(), "GET /go-api/pm/projects/p%2F1/payments");
}

TEST_F(CompanyPaymentsProvidersTest, APaymentChangeRereadsEveryHolderThatShowsOrSumsPayments) {
  answer("/go-api/pm/projects", R"([{"id": "p1"}])");
  // Holders that expect an object get an empty one here and those that expect a list get an empty
  // list below, so the loads need no figures: this case is about reloads, not sums.
  for (const char* path : {"/go-api/finance/projects/p1/money-state", "/go-api/finance/ar-register",
                           "/go-api/finance/command-center", "/go-api/finance/cashflow"}) {
    answer(path, "{}");
  }
  for (const char* path :
       {"/go-api/finance/projects/p1/purchase-orders", "/go-api/finance/projects/p1/supplier-invoices",
        "/go-api/finance/projects/p1/payments", "/go-api/finance/projects/p1/daily-logs",
        "/go-api/pm/projects/p1/payments", "/go-api/finance/projects/p1/cashflow"}) {
    answer(path, "[]");
  }
  // Each watch notes its name in `reloads` when its provider loads again, and also keeps that
  // provider in use so that a change has something to reload.
  watchReloads("money", cadixFinanceMoneyStateProvider("p1"));
  watchReloads("bundle", cadixFinanceProjectBundleProvider("p1"));
  watchReloads("ar", cadixFinanceArRegisterProvider);
  watchReloads("payables", cadixCompanyPayablesProvider);
  watchReloads("payments", cadixCompanyPaymentsProvider);
  watchReloads("project payments", cadixProjectPaymentsRichProvider("p1"));
  watchReloads("command", cadixFinanceCommandCenterProvider);
  watchReloads("company cash", cadixFinanceCompanyCashflowProvider);
  watchReloads("project cash", cadixFinanceProjectCashflowProvider("p1"));
  tessarel::test::pumpEvents();
  (void)loaded(cadixFinanceProjectBundleProvider("p1"));
  (void)loaded(cadixCompanyPaymentsProvider);
  (void)loaded(cadixCompanyPayablesProvider);
  (void)loaded(cadixFinanceProjectCashflowProvider("p1"));
  // The first loads have to finish before the list is cleared; one still running could add a name
  // that has nothing to do with the change.
  tessarel::test::runUntilIdle();
  reloads.clear();
  tessarel::platform::publishChange(container_, {record_kind::payment, ""});
  tessarel::test::pumpEvents();
  // Sorted because the order of the reloads does not matter. Comparing the whole list still
  // demands that each of the nine appears exactly once, so a provider that reloaded twice would
  // fail the case.
  std::ranges::sort(reloads);
  EXPECT_EQ(reloads, (std::vector<std::string>{"ar", "bundle", "command", "company cash", "money", "payables",
                                               "payments", "project cash", "project payments"}));
}

}  // namespace
}  // namespace cadix::company_payments_providers_test
