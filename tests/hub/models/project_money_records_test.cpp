/*
 * Checks how a project's invoices and purchase orders are read from JSON and what their display
 * helpers return. Replies are read leniently: wrong elements are skipped and wrong fields fall
 * back. Statuses are brought to upper case while reading, so later checks such as whether an
 * invoice is posted can compare against one spelling. The nested lines and invoices of an order
 * follow similar rules but have a different default status.
 */
#include "hub/models/project_money_records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix::project_money_records_test {
namespace {

using tessarel::Json;

ProjectInvoice invoiceOf(const char* text) { return ProjectInvoice::fromJson(Json::parse(text)); }
ProjectPurchaseOrder orderOf(const char* text) { return ProjectPurchaseOrder::fromJson(Json::parse(text)); }

TEST(ProjectMoneyRecordsTest, AListReplyMustBeABareArrayOfObjects) {
  // An object that wraps the list under "items" is not unwrapped; it reads as an empty list.
  EXPECT_TRUE(projectInvoicesFromJson(Json::parse(R"({"items": [{"id": "i1"}]})")).empty());
  EXPECT_TRUE(projectPurchaseOrdersFromJson(Json::parse(R"({"items": [{"id": "po1"}]})")).empty());
  const auto invoices = projectInvoicesFromJson(Json::parse(R"([{"id": "i1"}, "i2", 3, null, {"id": "i3"}])"));
  ASSERT_EQ(invoices.size(), 2u);
  EXPECT_EQ(invoices[1].id, "i3");
}

TEST(ProjectMoneyRecordsTest, StatusesAreUpperCasedAndDefaultToDraft) {
  const ProjectInvoice posted = invoiceOf(R"({"status": "posted"})");
  EXPECT_EQ(posted.status, "POSTED");
  EXPECT_TRUE(posted.isPosted());
  // A paid invoice counts as posted too, and the mixed case shows that the check works on the
  // normalised status.
  EXPECT_TRUE(invoiceOf(R"({"status": "Paid"})").isPosted());
  const ProjectInvoice none = invoiceOf("{}");
  EXPECT_EQ(none.status, "DRAFT");
  EXPECT_FALSE(none.isPosted());
  EXPECT_EQ(invoiceOf(R"({"status": 3})").status, "DRAFT");
  EXPECT_EQ(orderOf(R"({"status": "raised"})").status, "RAISED");
  EXPECT_EQ(orderOf("{}").status, "DRAFT");
}

TEST(ProjectMoneyRecordsTest, CentsAreJsonNumbersCutTowardZero) {
  // Fractions are dropped rather than rounded, so 12.9 gives 12 and -0.5 gives 0. Numeric text is
  // not converted, so "125" gives 0.
  const std::pair<const char*, std::int64_t> totals[] = {
      {R"({"total": 12.9})", 12}, {R"({"total": -0.5})", 0}, {R"({"total": -12.9})", -12},
      {R"({"total": "125"})", 0}, {R"({"total": true})", 0}, {R"({"total": 250000})", 250000},
  };
  for (const auto& [text, expected] : totals) EXPECT_EQ(invoiceOf(text).total, expected) << text;
}

TEST(ProjectMoneyRecordsTest, TheCounterpartyIsTheSupplierOnlyForSupplierInvoices) {
  // A supplier sent as plain text has no name to read, and with no client either the counterparty
  // is empty.
  const ProjectInvoice plain = invoiceOf(R"({"invoiceType": "SUPPLIER", "supplier": "Acme"})");
  EXPECT_EQ(plain.supplierName, "");
  EXPECT_EQ(plain.counterpartyName(), "");
  // The placeholder has no quotes around it, so the cases bring their own and a bare null can be
  // put in as well.
  const char* both = R"({"supplier": {"name": "Acme"}, "client": {"name": "Harbour Mutual"}, "invoiceType": %s})";
  const std::pair<const char*, const char*> cases[] = {
      {R"("supplier")", "Acme"}, {R"("CUSTOMER")", "Harbour Mutual"}, {"null", "Harbour Mutual"}};
  for (const auto& [type, expected] : cases) {
    char text[200];
    // The size limit keeps the write inside the buffer; a much longer template would be cut short
    // and no longer parse as JSON.
    std::snprintf(text, sizeof text, both, type);
    EXPECT_EQ(invoiceOf(text).counterpartyName(), expected) << type;
  }
  // The name is taken from "name" alone; a business name does not stand in for it.
  EXPECT_EQ(invoiceOf(R"({"supplier": {"businessName": "Acme"}})").supplierName, "");
}

TEST(ProjectMoneyRecordsTest, NumbersReferencesAndDatesFallBack) {
  EXPECT_EQ(invoiceOf(R"({"invoiceNumber": ""})").displayNumber(), "Unnumbered");
  // A numeric invoice number is not turned into text, so it counts as missing.
  EXPECT_EQ(invoiceOf(R"({"invoiceNumber": 12})").displayNumber(), "Unnumbered");
  EXPECT_EQ(invoiceOf(R"({"invoiceNumber": "INV-1"})").displayNumber(), "INV-1");
  EXPECT_EQ(orderOf(R"({"reference": ""})").displayReference(), "Unreferenced");

  const ProjectInvoice dated = invoiceOf(R"({"issueDate": "2025-03-05T00:00:00.000Z"})");
  ASSERT_TRUE(dated.issueDate);
  // Looks at the date as it was sent. Converted to a zone behind UTC, midnight on the 5th would
  // fall on the 4th.
  EXPECT_EQ(tessarel::dateTimeFieldsAsRead(*dated.issueDate)->day, 5);
  EXPECT_FALSE(invoiceOf(R"({"issueDate": "soon"})").issueDate);
  EXPECT_FALSE(invoiceOf(R"({"issueDate": 20250305})").issueDate);

  const ProjectInvoice linked = invoiceOf(R"({"purchaseOrder": {"id": "po1", "reference": "PO-7", "amount": 5}})");
  ASSERT_TRUE(linked.purchaseOrder);
  EXPECT_EQ(linked.purchaseOrder->reference, "PO-7");
  // An order given as a bare id is dropped, because the link is read from an object.
  EXPECT_FALSE(invoiceOf(R"({"purchaseOrder": "po1"})").purchaseOrder);
}

TEST(ProjectMoneyRecordsTest, AnOrderKeepsTheObjectLinesAndInvoicesInOrder) {
  // Null and an object in place of a list are both tolerated and leave the order readable.
  EXPECT_TRUE(orderOf(R"({"lines": null, "invoices": {"id": "i1"}})").lines.empty());
  const ProjectPurchaseOrder order = orderOf(R"({
      "lines": [{"description": "Sheeting", "quantity": 2.5, "unit": "m", "unitPrice": 1999.7, "status": "open",
                 "lineItem": {"id": "li1", "name": "Roof"}}, "x", {"costType": "LABOUR"}],
      "invoices": [{"id": "i1", "invoiceNumber": "A-1", "total": 500, "status": "pending_approval"}, 4]})");
  // The text between the two lines is skipped, so the labour line moves up to index 1.
  ASSERT_EQ(order.lines.size(), 2u);
  EXPECT_EQ(order.lines[0].quantity, 2.5);
  // The quantity keeps its fraction, but the unit price is cut to whole cents, from 1999.7 to
  // 1999.
  EXPECT_EQ(order.lines[0].unitPrice, 1999);
  EXPECT_EQ(order.lines[0].status, "OPEN");
  EXPECT_EQ(order.lines[0].lineItemName, "Roof");
  EXPECT_EQ(order.lines[1].costType, "LABOUR");
  // A line without a status stays empty; the draft default belongs to whole invoices and orders.
  EXPECT_EQ(order.lines[1].status, "");
  ASSERT_EQ(order.invoices.size(), 1u);
  EXPECT_EQ(order.invoices[0].status, "PENDING_APPROVAL");
  // The same holds for an invoice nested in an order, even when it is an empty object.
  EXPECT_EQ(orderOf(R"({"invoices": [{}]})").invoices[0].status, "");
}

}  // namespace
}  // namespace cadix::project_money_records_test
