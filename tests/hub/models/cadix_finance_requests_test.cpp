/*
 * Checks what the finance inputs send: the amounts they work out, the texts they trim and the keys
 * they leave out. Most tests fill an input, call toJson and compare the whole dump, so key order,
 * number format and missing keys all count; renaming or reordering a key breaks them. Blank
 * optional texts are dropped, while zeros and defaults that carry meaning are still sent.
 */
#include "hub/models/cadix_finance_requests.h"

#include <gtest/gtest.h>

#include <string>

namespace cadix::finance_requests_test {
namespace {

using tessarel::CostType;
using tessarel::DateTime;

// A fixed amount is used as it stands, so 100 wins over 2.5 times 1999. Otherwise the product is
// rounded with ties away from zero: 4997.5 gives 4998 and -4997.5 gives -4998. A price without a
// quantity comes to 0.
TEST(CadixFinanceRequestsTest, ALineResolvesItsAmountBeforeQuantityTimesPriceRoundedAwayFromZero) {
  struct Case {
    const char* label;
    CadixFinanceLineInput line;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"2.5 at 1999 is 4997.5", {.quantity = 2.5, .unitPrice = 1999}, 4998},
      {"-2.5 at 1999 is -4997.5", {.quantity = -2.5, .unitPrice = 1999}, -4998},
      {"a fixed amount wins", {.quantity = 2.5, .unitPrice = 1999, .amount = 100}, 100},
      {"neither quantity nor amount", {.unitPrice = 1999}, 0},
      {"nothing at all", {}, 0},
  };
  for (const Case& row : cases) EXPECT_EQ(row.line.resolvedAmountCents(), row.expected) << row.label;
}

TEST(CadixFinanceRequestsTest, PurchaseOrderLinesAlwaysSendQuantityAndPriceAndLeaveBlankTextsOut) {
  const CadixFinanceLineInput bare{.lineItemId = "  ", .costType = CostType::materials, .description = "   "};
  // Quantity and price go out as 0.0 and 0 even when unset, while the two blank texts vanish.
  EXPECT_EQ(bare.toPurchaseOrderJson().dump(), R"({"costType":"MATERIALS","quantity":0.0,"unitPrice":0})");
  const CadixFinanceLineInput full{.lineItemId = " li-1 ",
                                   .costType = CostType::plant,
                                   .description = " Crane ",
                                   .quantity = 1.5,
                                   .unitPrice = 120000};
  EXPECT_EQ(full.toPurchaseOrderJson().dump(),
            R"({"lineItemId":"li-1","costType":"PLANT","description":"Crane","quantity":1.5,"unitPrice":120000})");
  // The two supplier members differ: an empty supplierName is still sent as "", but a blank
  // supplierId is left out. An order without lines sends an empty list.
  const CadixFinancePurchaseOrderInput order{.reference = " PO-7 ", .supplierName = "", .supplierId = " "};
  EXPECT_EQ(order.toJson().dump(), R"({"reference":"PO-7","supplierName":"","lines":[]})");
  const CadixFinancePurchaseOrderInput chosen{.supplierId = "c-1", .lines = {full}};
  EXPECT_EQ(chosen.toJson()["supplierId"], "c-1");
  EXPECT_EQ(chosen.toJson()["lines"].size(), 1u);
}

TEST(CadixFinanceRequestsTest, AnInvoiceTotalsItsLinesAndSendsItsDueDateInUtc) {
  CadixFinanceInvoiceInput invoice{
      .invoiceNumber = " INV-9 ",
      .invoiceType = CadixFinanceInvoiceType::supplier,
      .lines = {{.costType = CostType::labour, .amount = 1000},
                {.costType = CostType::subcontract, .description = "Tiling", .quantity = 2, .unitPrice = 125}},
      .supplierId = "c-2",
      .clientId = "  ",
      .purchaseOrderId = " po-1 ",
      .dueDate = DateTime::parse("2025-03-01T00:00:00+13:00")};
  // The first line counts its fixed 1000 and the second 2 times 125, which is 250, so the total is
  // 1250.
  EXPECT_EQ(invoice.totalCents(), 1250);
  // Unlike a purchase order line, an invoice line sends its resolved amount and neither quantity
  // nor price. Midnight at +13:00 goes out as 11:00 UTC on the previous day.
  EXPECT_EQ(invoice.toJson().dump(),
            R"({"invoiceNumber":"INV-9","invoiceType":"SUPPLIER","total":1250,"supplierId":"c-2",)"
            R"("purchaseOrderId":"po-1","dueDate":"2025-02-28T11:00:00.000Z","lines":[{"costType":"LABOUR",)"
            R"("amount":1000},{"costType":"SUBCONTRACT","description":"Tiling","amount":250}]})");
  const CadixFinanceInvoiceInput empty{.invoiceType = CadixFinanceInvoiceType::progressClaim};
  EXPECT_EQ(empty.toJson().dump(), R"({"invoiceNumber":"","invoiceType":"PROGRESS_CLAIM","total":0,"lines":[]})");
  // The fraction grows from three digits to six when there are microseconds to keep.
  invoice.dueDate = DateTime::utc(2025, 3, 1, 9, 30, 0, 250);
  EXPECT_EQ(invoice.toJson()["dueDate"], "2025-03-01T09:30:00.000250Z");
}

TEST(CadixFinanceRequestsTest, APaymentSendsItsStatusAndLeavesABlankReferenceOut) {
  // No status is set here, so the SUCCEEDED in the dump is the input's own default.
  const CadixFinancePaymentInput payment{.invoiceId = " inv-1 ",
                                         .amount = 86500,
                                         .method = " Bank transfer ",
                                         .reference = "   ",
                                         .paidAt = DateTime::utc(2025, 3, 3, 2)};
  EXPECT_EQ(payment.toJson().dump(),
            R"({"invoiceId":"inv-1","amount":86500,"method":"Bank transfer","status":"SUCCEEDED",)"
            R"("paidAt":"2025-03-03T02:00:00.000Z"})");
  CadixFinancePaymentInput referenced = payment;
  referenced.reference = " REF-1 ";
  EXPECT_EQ(referenced.toJson()["reference"], "REF-1");
}

// A thresholdMin of 0 is sent, because a set zero differs from an unset limit. The mode is always
// written, as "any" by default, so even the empty step yields an object; entityType likewise
// appears without being set.
TEST(CadixFinanceRequestsTest, ARouteIsTrimmedAndItsStepsSendOnlyWhatIsSet) {
  const CadixFinanceApprovalRouteInput route{
      .name = "  Large invoices  ",
      .steps = {{.thresholdMax = 500000},
                {.approverRole = " Manager ", .thresholdMin = 0, .mode = CadixFinanceApprovalMode::all},
                {.approverRole = "  ", .approverId = " ra2 "},
                {}}};
  EXPECT_EQ(route.toJson().dump(),
            R"({"name":"Large invoices","entityType":"Invoice","steps":[{"thresholdMax":500000,"mode":"any"},)"
            R"({"approverRole":"Manager","thresholdMin":0,"mode":"all"},{"approverId":"ra2","mode":"any"},)"
            R"({"mode":"any"}]})");
}

}  // namespace
}  // namespace cadix::finance_requests_test
