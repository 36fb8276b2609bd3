/*
 * Checks how a payment is read from JSON together with a project id and name that the caller
 * supplies. It also covers two display helpers, one for the payment method and one for the
 * project. Missing or misshapen fields give defaults, so a sparse reply still produces a usable
 * record.
 */
#include "hub/models/finance/company_payment.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.h"

namespace cadix::company_payment_test {
namespace {

using tessarel::Json;

// Passes a fixed project id and name, because these come from the caller and not from the
// payment's JSON.
CompanyPayment paymentOf(const char* text) { return CompanyPayment::fromJson(Json::parse(text), "prj-1", "Dock"); }

TEST(CompanyPaymentTest, APaymentWithMissingFieldsStillReadsWithItsDefaults) {
  const CompanyPayment payment = paymentOf("{}");
  EXPECT_EQ(payment.id, "");
  EXPECT_EQ(payment.method, "");
  // The status has a default text, while the missing method stays empty and gets its wording
  // later, from the label function.
  EXPECT_EQ(payment.status, "PENDING");
  EXPECT_EQ(payment.amount, 0);
  EXPECT_EQ(payment.paidAt, std::nullopt);
  EXPECT_EQ(payment.invoice.id, "");
  EXPECT_EQ(payment.invoice.total, 0);
  EXPECT_EQ(payment.projectId, "prj-1");
  EXPECT_EQ(payment.projectName, "Dock");
}

TEST(CompanyPaymentTest, AmountsAndTheClientAndInvoiceFollowTheLenientRules) {
  // Digit text is accepted, 12.5 rounds up to 13, and words give 0.
  const std::pair<const char*, std::int64_t> amounts[] = {
      {R"({"amount": "2500"})", 2500}, {R"({"amount": 12.5})", 13}, {R"({"amount": "twelve"})", 0}};
  for (const auto& [text, expected] : amounts) EXPECT_EQ(paymentOf(text).amount, expected) << text;
  // A client or invoice sent as plain text is not taken as an id; the client fields stay empty and
  // the invoice keeps its defaults.
  const CompanyPayment texty = paymentOf(R"({"client": "Bo", "invoice": "inv-1"})");
  EXPECT_EQ(texty.clientId, std::nullopt);
  EXPECT_EQ(texty.clientName, std::nullopt);
  EXPECT_EQ(texty.invoice.id, "");
  const CompanyPayment full = paymentOf(R"({"id": "pay-1", "method": "CASH", "status": " ", "reference": " R1 ",
      "paidAt": "2026-02-01T10:00:00Z", "client": {"id": "c1", "name": " Bo "},
      "invoice": {"id": "inv-1", "invoiceNumber": "INV-9", "total": "9900", "status": "PAID"}})");
  // A blank status counts as missing, so the default applies here as well.
  EXPECT_EQ(full.status, "PENDING");
  EXPECT_EQ(full.reference, "R1");
  EXPECT_EQ(full.clientId, "c1");
  EXPECT_EQ(full.clientName, "Bo");
  EXPECT_EQ(full.invoice.invoiceNumber, "INV-9");
  EXPECT_EQ(full.invoice.total, 9900);
  ASSERT_TRUE(full.paidAt);
  EXPECT_TRUE(full.paidAt->isUtc());
}

TEST(CompanyPaymentTest, AMethodReadsFromTheTableInAnyCaseElseAsStored) {
  // Known methods match whatever their case. An unknown one such as "CHEQUE" is shown unchanged,
  // and an empty one gets its own wording.
  const std::pair<const char*, const char*> labels[] = {{"BANK_TRANSFER", "Bank transfer"},
                                                        {"bank_transfer", "Bank transfer"},
                                                        {"Card", "Card"},
                                                        {"CASH", "Cash"},
                                                        {"other", "Other"},
                                                        {"CHEQUE", "CHEQUE"},
                                                        {"", "No method"}};
  for (const auto& [method, label] : labels) EXPECT_EQ(paymentMethodLabel(method), label) << method;
}

TEST(CompanyPaymentTest, AProjectIsNamedByItsTrimmedNameElseItsId) {
  EXPECT_EQ(companyProjectDisplayName("prj-1", "  Harbour  "), "Harbour");
  // A name of blanks alone trims to nothing, so the id takes its place.
  EXPECT_EQ(companyProjectDisplayName("prj-1", "   "), "prj-1");
  EXPECT_EQ(companyProjectDisplayName("prj-1", ""), "prj-1");
}

}  // namespace
}  // namespace cadix::company_payment_test
