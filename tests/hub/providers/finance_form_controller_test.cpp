#include "hub/providers/finance_form_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/cadix_finance_project_providers.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"

namespace cadix::finance_form_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::runUntilComplete;

class FinanceFormControllerTest : public test::FinanceProviderTest {
 protected:
  void record(const std::string& method, const std::string& path, unsigned status = 200) {
    backend_.on(method, path, [this, status](const test::FakeRequest& request) {
      bodies.push_back(request.method + " " + request.rawPath + " " + request.body);
      return test::FakeResponse{.status = status, .body = status < 300 ? "{}" : R"({"message": "refused"})"};
    });
  }
  std::vector<std::string> bodies;
};

TEST_F(FinanceFormControllerTest, EachWriteSendsItsBodyAndMarksTheProjectStale) {
  record("POST", "/go-api/finance/projects/p1/purchase-orders");
  record("PUT", "/go-api/pm/purchase-orders/po-1");
  record("POST", "/go-api/finance/projects/p1/supplier-invoices");
  record("POST", "/go-api/finance/projects/p1/payments");
  answer("/go-api/finance/projects/p1/purchase-orders", "[]");
  watchReloads("orders", cadixFinancePurchaseOrdersProvider("p1"));
  (void)loaded(cadixFinancePurchaseOrdersProvider("p1"));
  reloads.clear();

  CadixFinancePurchaseOrderInput order{.reference = "PO-1", .supplierName = "Free Text Ltd"};
  order.lines.push_back({.lineItemId = "li-1",
                         .costType = tessarel::CostType::plant,
                         .description = "Crane",
                         .quantity = 2.5,
                         .unitPrice = 101});
  runUntilComplete(FinanceFormController::createPurchaseOrder(container_, "p1", order));
  runUntilComplete(FinanceFormController::updatePurchaseOrder(
      container_, "p1", "po-1", Json{{"reference", "PO-1"}, {"supplierName", "Free Text Ltd"}}));
  CadixFinanceInvoiceInput invoice{.invoiceNumber = "INV-1", .invoiceType = CadixFinanceInvoiceType::supplier};
  invoice.lines.push_back({.lineItemId = "li-1", .costType = tessarel::CostType::labour, .amount = 0});
  runUntilComplete(FinanceFormController::createInvoice(container_, "p1", invoice));
  runUntilComplete(
      FinanceFormController::createPayment(container_, "p1",
                                           CadixFinancePaymentInput{.invoiceId = "inv-1",
                                                                    .amount = 1,
                                                                    .method = "BANK_TRANSFER",
                                                                    .reference = "",
                                                                    .paidAt = tessarel::DateTime::utc(2026, 3, 5, 1)}));
  tessarel::test::pumpEvents();
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_EQ(bodies[0],
            "POST /go-api/finance/projects/p1/purchase-orders "
            R"({"reference":"PO-1","supplierName":"Free Text Ltd","lines":[{"lineItemId":"li-1","costType":"PLANT",)"
            R"("description":"Crane","quantity":2.5,"unitPrice":101}]})");
  EXPECT_EQ(bodies[1], R"(PUT /go-api/pm/purchase-orders/po-1 {"reference":"PO-1","supplierName":"Free Text Ltd"})");
  EXPECT_EQ(bodies[2],
            "POST /go-api/finance/projects/p1/supplier-invoices "
            R"({"invoiceNumber":"INV-1","invoiceType":"SUPPLIER","total":0,"lines":[{"lineItemId":"li-1",)"
            R"("costType":"LABOUR","amount":0}]})");
  EXPECT_EQ(bodies[3],
            "POST /go-api/finance/projects/p1/payments "
            R"({"invoiceId":"inv-1","amount":1,"method":"BANK_TRANSFER","status":"SUCCEEDED",)"
            R"("paidAt":"2026-03-05T01:00:00.000Z"})");
  // The purchase orders read again after the two writes of an order; an invoice raised against none and a payment
  // change other lists.
  EXPECT_EQ(reloads, (std::vector<std::string>{"orders", "orders"}));
}

TEST_F(FinanceFormControllerTest, AFailedWriteIsLoggedAndReachesTheSheet) {
  tessarel::test::startRecordingLogs();
  record("POST", "/go-api/finance/projects/p1/payments", 422);
  const auto failed = FinanceFormController::createPayment(
      container_, "p1",
      CadixFinancePaymentInput{
          .invoiceId = "inv-1", .amount = 1, .method = "CASH", .paidAt = tessarel::DateTime::utc(2026, 1, 1)});
  EXPECT_FALSE(tessarel::test::failureMessageOf<std::exception>(failed).empty());
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines())
    logged += line.starts_with("error Failed to record payment: ");
  EXPECT_EQ(logged, 1);
}

TEST_F(FinanceFormControllerTest, AQuickCreateSendsTheNameAndCategoryAndGivesTheContact) {
  std::vector<std::string> sentBodies;
  backend_.on("POST", "/go-api/marketing/contacts", [&](const test::FakeRequest& request) {
    sentBodies.push_back(request.body);
    const Json sent = Json::parse(request.body);
    return test::FakeResponse{.status = 201, .body = Json{{"contact", tessarel::test::persistedContact(sent)}}.dump()};
  });
  const tessarel::Contact made = runUntilComplete(FinanceFormController::quickCreateContact(
      container_, "Ace Hire", tessarel::ContactCategory::supplier, "supplier"));
  EXPECT_EQ(made.displayName, "Ace Hire");
  ASSERT_EQ(sentBodies.size(), 1u);
  const Json body = Json::parse(sentBodies[0]);
  EXPECT_EQ(body["displayName"], "Ace Hire");
  EXPECT_EQ(body["category"], "SUPPLIER");
}

}  // namespace
}  // namespace cadix::finance_form_controller_test
