/*
 * Drives the finance write calls against a fake backend and checks the request text, the log and
 * sheet results of a failed write, and which watched provider reloads afterwards. The recording
 * helper answers a path and keeps what was sent there, while the inherited helpers supply reads
 * and note reloads. Answers have to be registered before the call that needs them, because the
 * handlers run while the loop is turned. The lost-answer test goes through the sheet controller
 * too, since the failure line, the saving flag and the save count are read from it.
 */
#include "hub/providers/finance_form_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/bound_controller.h"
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
  // Stores method, raw path and body as one string, so a single comparison covers the three. A
  // status below 300 answers an empty object; 422, for example, answers the "refused" message
  // instead, which gives the failing call a text to report.
  void record(const std::string& method, const std::string& path, unsigned status = 200) {
    backend_.on(method, path, [this, status](const test::FakeRequest& request) {
      bodies.push_back(request.method + " " + request.rawPath + " " + request.body);
      return test::FakeResponse{.status = status, .body = status < 300 ? "{}" : R"({"message": "refused"})"};
    });
  }
  // Filled in order of arrival across the recorded paths, so an index here is the position of the
  // write in the test.
  std::vector<std::string> bodies;
};

TEST_F(FinanceFormControllerTest, EachWriteSendsItsBodyAndMarksTheProjectStale) {
  record("POST", "/go-api/finance/projects/p1/purchase-orders");
  record("PUT", "/go-api/pm/purchase-orders/po-1");
  record("POST", "/go-api/finance/projects/p1/supplier-invoices");
  record("POST", "/go-api/finance/projects/p1/payments");
  // The same path takes both the recorded POST and this GET. Answers are kept per method, so the
  // list can load without touching the recorder.
  answer("/go-api/finance/projects/p1/purchase-orders", "[]");
  // Watching starts before the first load, so the provider is still listened to when the writes
  // mark it stale; the watch is what turns that mark into a recorded reload.
  watchReloads("orders", cadixFinancePurchaseOrdersProvider("p1"));
  (void)loaded(cadixFinancePurchaseOrdersProvider("p1"));
  // The first load can report a loading state of its own. Emptying the list here leaves just the
  // reloads that the writes cause.
  reloads.clear();

  CadixFinancePurchaseOrderInput order{.reference = "PO-1", .supplierName = "Free Text Ltd"};
  // A fractional quantity and a whole unit price show that numbers go out as given: 2.5 stays 2.5
  // and 101 gains no decimals. The cost type goes out as the upper-case text "PLANT".
  order.lines.push_back({.lineItemId = "li-1",
                         .costType = tessarel::CostType::plant,
                         .description = "Crane",
                         .quantity = 2.5,
                         .unitPrice = 101});
  runUntilComplete(FinanceFormController::createPurchaseOrder(container_, "p1", order));
  // The update takes ready-made JSON and its path holds the order id but not the project. The
  // project id is still needed: the second "orders" reload expected below is of p1's list.
  runUntilComplete(FinanceFormController::updatePurchaseOrder(
      container_, "p1", "po-1", Json{{"reference", "PO-1"}, {"supplierName", "Free Text Ltd"}}));
  // No total is set here, yet the expected body carries "total":0, so a total of zero is written
  // out and not left off.
  CadixFinanceInvoiceInput invoice{.invoiceNumber = "INV-1", .invoiceType = CadixFinanceInvoiceType::supplier};
  // The zero amount is likewise kept in the line, while the description, which is not set, has no
  // key in the expected text.
  invoice.lines.push_back({.lineItemId = "li-1", .costType = tessarel::CostType::labour, .amount = 0});
  runUntilComplete(FinanceFormController::createInvoice(container_, "p1", invoice));
  // The expected body differs from this input in two ways: the empty reference has no key, and
  // "status":"SUCCEEDED" is added by the call. The UTC time is written with milliseconds and a Z.
  runUntilComplete(
      FinanceFormController::createPayment(container_, "p1",
                                           CadixFinancePaymentInput{.invoiceId = "inv-1",
                                                                    .amount = 1,
                                                                    .method = "BANK_TRANSFER",
                                                                    .reference = "",
                                                                    .paidAt = tessarel::DateTime::utc(2026, 3, 5, 1)}));
  // Reload notices may still be queued on the loop when the last write completes, so they are
  // delivered before the list is compared.
  tessarel::test::pumpEvents();
  // Stops the test on a wrong count, since the checks below index the list up to 3.
  ASSERT_EQ(bodies.size(), 4u);
  // Text is compared, not parsed JSON, so the order of the keys is part of what is checked.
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
  // Recording has to start before the write, or its log line would be missed.
  tessarel::test::startRecordingLogs();
  record("POST", "/go-api/finance/projects/p1/payments", 422);
  const auto failed = FinanceFormController::createPayment(
      container_, "p1",
      CadixFinancePaymentInput{
          .invoiceId = "inv-1", .amount = 1, .method = "CASH", .paidAt = tessarel::DateTime::utc(2026, 1, 1)});
  // The error is passed on through the returned task as well as logged, which is what lets a sheet
  // show it.
  EXPECT_FALSE(tessarel::test::failureMessageOf<std::exception>(failed).empty());
  // Counts the matching lines, each comparison adding 0 or 1, so a failure logged twice would fail
  // the test just as a missing line would.
  int logged = 0;
  for (const std::string& line : tessarel::test::logLines())
    logged += line.starts_with("error Failed to record payment: ");
  EXPECT_EQ(logged, 1);
}

TEST_F(FinanceFormControllerTest, APaymentWhoseAnswerWasLostIsReadForBeforeSaveIsOfferedAgainAndNeverSentTwice) {
  using PaymentsShown = decltype(cadixFinancePaymentsProvider("p1"))::Value;
  // Both the write and the read that checks on it use this path, so requests to it are told apart
  // by method.
  const std::string payments = "/go-api/finance/projects/p1/payments";
  // The payment already listed has the same amount, 2500, as the one about to be saved but another
  // time. A match on the amount alone would therefore take pay1 for the new payment and wrongly
  // close the sheet in the second case.
  const char* before = R"([{"id": "pay1", "amount": 2500, "paidAt": "2026-03-01T01:00:00.000Z"}])";
  struct Case {
    const char* shows;
    // The payments as the read after the lost answer finds them; none when that read is refused.
    std::optional<std::string> after;
    // The sheet closes (its save went through) when the read found the payment.
    bool closes;
    // The sheet's failure line, or the toast's title when it closes.
    std::string told;
  };
  // In the first case pay2 carries the amount and the time of the payment being saved, 2500 at
  // 01:00 UTC on 5 March, so it counts as found. The other two cases keep the sheet open but give
  // different advice, because an absent payment and an unreadable list are not the same knowledge.
  const Case cases[] = {
      {"the read finds the payment: done, and told how it was found",
       R"([{"id": "pay1", "amount": 2500, "paidAt": "2026-03-01T01:00:00.000Z"},
           {"id": "pay2", "amount": 2500, "paidAt": "2026-03-05T01:00:00.000Z"}])",
       true, "The payment was not confirmed, but the project's payments show it: it went through."},
      {"the read does not find it: Save again, saying it did not go through", std::string(before), false,
       "The payment was not confirmed and the project's payments do not show it: it did not go through, so you can "
       "try again."},
      {"the read fails: Save again, saying to check first", std::nullopt, false,
       "The payment was not confirmed and the project's payments could not be read: check them before you try "
       "again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    // The container is shared by the three rounds, so the list left by the previous round is
    // dropped first.
    container_.invalidate(cadixFinancePaymentsProvider("p1"));
    // Also replaces the GET handler of the previous round, which refers to that round's hold,
    // before the list is loaded again.
    answer(payments, before);
    // The finance screen shows the project's payments while the sheet is open.
    const auto shown =
        container_.listen(cadixFinancePaymentsProvider("p1"), [](const PaymentsShown*, const PaymentsShown&) {});
    (void)loaded(cadixFinancePaymentsProvider("p1"));
    // The backend counts over the whole test, so the check below subtracts what earlier rounds
    // sent.
    const std::size_t postsBefore = backend_.requestCount("POST", payments);
    // The request arrives but the connection closes before a response head, so the client cannot
    // tell whether the payment was taken.
    backend_.on("POST", payments, [](const test::FakeRequest&) {
      return test::FakeResponse{.fault = tessarel::test::FakeFault::closeBeforeHead};
    });
    // Keeps the answer to the second read back, so the sheet can be examined between the lost
    // answer and the outcome of the read.
    tessarel::test::FakeHold reading;
    // Registered after the first load, so the list on screen is the earlier one and this answer
    // goes to the read that follows the lost POST.
    backend_.on("GET", payments, [&reading, after = c.after](const test::FakeRequest&) {
      return after ? test::FakeResponse{.body = *after, .hold = reading}
                   : test::FakeResponse{.status = 403, .body = R"({"message": "no"})", .hold = reading};
    });
    test::BoundController sheet(
        container_, financeSheetControllerProvider(FinanceSheetKey{FinanceSheetKey::Kind::payment, "p1", ""}));
    const int saves = sheet->saves();
    // Not waited for here, because it cannot finish while the read is held. The prefix given to
    // save does not appear in the expected failure lines: the unconfirmed-payment texts are shown
    // as they stand.
    auto saving = sheet->save("Could not record payment: ", [](tessarel::platform::ProviderContainer& container) {
      return FinanceFormController::createPayment(
          container, "p1",
          CadixFinancePaymentInput{.invoiceId = "inv-1",
                                   .amount = 2500,
                                   .method = "BANK_TRANSFER",
                                   .reference = "",
                                   .paidAt = tessarel::DateTime::utc(2026, 3, 5, 1)});
    });
    // One held answer means that the lost POST has been dealt with and the read is under way,
    // which is the state the next two checks need.
    ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return reading.held() == 1; })) << "the payments are read again";
    EXPECT_TRUE(sheet->saving()) << "Save is not offered while the read finds out";
    EXPECT_FALSE(sheet->takeFailure()) << "nothing is told before the read found out";
    reading.release();
    runUntilComplete(std::move(saving));
    EXPECT_FALSE(sheet->saving());
    EXPECT_EQ(backend_.requestCount("POST", payments) - postsBefore, 1u) << "a payment is never sent twice";
    if (c.closes) {
      EXPECT_EQ(sheet->saves(), saves + 1);
      EXPECT_FALSE(sheet->takeFailure());
      // A save that went through leaves no failure line, so the explanation of how the payment was
      // found is looked for in the toast.
      const std::optional<CadixToastEvent> toast = container_.read(cadixToastProvider);
      ASSERT_TRUE(toast);
      EXPECT_EQ(toast->title, c.told);
    } else {
      EXPECT_EQ(sheet->saves(), saves);
      EXPECT_EQ(sheet->takeFailure(), c.told);
    }
  }
}

TEST_F(FinanceFormControllerTest, AQuickCreateSendsTheNameAndCategoryAndGivesTheContact) {
  std::vector<std::string> sentBodies;
  backend_.on("POST", "/go-api/marketing/contacts", [&](const test::FakeRequest& request) {
    sentBodies.push_back(request.body);
    const Json sent = Json::parse(request.body);
    // Answers with a stored contact built from what was sent, wrapped under "contact", so the
    // returned name has made the full round trip.
    return test::FakeResponse{.status = 201, .body = Json{{"contact", tessarel::test::persistedContact(sent)}}.dump()};
  });
  const tessarel::Contact made = runUntilComplete(FinanceFormController::quickCreateContact(
      container_, "Ace Hire", tessarel::ContactCategory::supplier, "supplier"));
  EXPECT_EQ(made.displayName, "Ace Hire");
  ASSERT_EQ(sentBodies.size(), 1u);
  // Parsed before comparing, so key order and further fields of the contact body stay free.
  const Json body = Json::parse(sentBodies[0]);
  EXPECT_EQ(body["displayName"], "Ace Hire");
  EXPECT_EQ(body["category"], "SUPPLIER");
}

}  // namespace
}  // namespace cadix::finance_form_controller_test
