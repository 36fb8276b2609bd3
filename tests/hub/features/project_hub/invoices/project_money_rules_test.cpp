/*
 * Checks the text, chip, amount and permission rules behind a project's invoices, purchase orders
 * and ledger connections. The tests call plain functions and compare their results, so none of
 * them needs a window or a backend. Most run a table of inputs and expected results through one
 * expectation that prints the input, so a failing row names itself. Invoices, orders and order
 * lines are parsed from JSON text, and a key left out of the text is how a test gives a rule a
 * missing value. Amounts are whole cents.
 */
#include "hub/features/project_hub/invoices/project_money_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace cadix::project_money_rules_test {
namespace {

using tessarel::Json;
using Variant = CadixChipVariant;

// Goes through the model's own parser, so the rules see an invoice as the app would build it from
// an answer, with absent keys left to the parser's defaults.
ProjectInvoice invoiceOf(const char* text) { return ProjectInvoice::fromJson(Json::parse(text)); }

TEST(ProjectMoneyRulesTest, ChipsReadTheirTables) {
  // The chip's words can differ from the status: PENDING_APPROVAL reads AWAITING APPROVAL, and
  // RECEIVED shares the muted DRAFT chip.
  const struct {
    const char* status;
    CadixChipLook look;
  } invoice[] = {
      {"POSTED", {"POSTED", Variant::ok}},      {"PAID", {"PAID", Variant::ok}},
      {"SENT", {"SENT", Variant::ai}},          {"PENDING_APPROVAL", {"AWAITING APPROVAL", Variant::warn}},
      {"REJECTED", {"REJECTED", Variant::bad}}, {"CANCELLED", {"CANCELLED", Variant::mute}},
      {"DRAFT", {"DRAFT", Variant::mute}},      {"RECEIVED", {"DRAFT", Variant::mute}},
  };
  for (const auto& row : invoice) EXPECT_EQ(invoiceStatusChip(row.status), row.look) << row.status;

  // Orders need their own table because the same status can mean another chip: SENT has a chip of
  // its own on an invoice but reads as a muted DRAFT on an order.
  const struct {
    const char* status;
    CadixChipLook look;
  } orders[] = {
      {"RAISED", {"RAISED", Variant::set}},
      {"PARTIALLY_INVOICED", {"PARTIALLY INVOICED", Variant::warn}},
      {"CLOSED", {"CLOSED", Variant::ok}},
      {"SENT", {"DRAFT", Variant::mute}},
  };
  for (const auto& row : orders) EXPECT_EQ(purchaseOrderStatusChip(row.status), row.look) << row.status;
}

// The order of the rules matters. The first two rows are matched in full, 500 of 500, yet show
// OVER PO and UNDER PO because the variance is looked at before the match. In the last row -5
// equals -5 and still reads UNMATCHED, so a matched amount has to be above zero before it is
// compared with the total.
TEST(ProjectMoneyRulesTest, TheMatchingChipTakesTheFirstRuleThatHolds) {
  const struct {
    const char* invoice;
    CadixChipLook look;
  } cases[] = {
      {R"({"varianceAmount": 20, "matchedAmount": 500, "total": 500})", {"OVER PO", Variant::bad}},
      {R"({"varianceAmount": -20, "matchedAmount": 500, "total": 500})", {"UNDER PO", Variant::warn}},
      {R"({"matchedAmount": 500, "total": 500})", {"MATCHED", Variant::ok}},
      {R"({"matchedAmount": 300, "total": 500})", {"PART-MATCHED", Variant::ai}},
      {R"({"matchedAmount": 0, "total": 500})", {"UNMATCHED", Variant::mute}},
      {R"({"matchedAmount": -5, "total": -5})", {"UNMATCHED", Variant::mute}},
  };
  for (const auto& row : cases) EXPECT_EQ(invoiceMatchingChip(invoiceOf(row.invoice)), row.look) << row.invoice;
}

// Both limits belong to the milder side: day 30 is still muted and day 31 warns, day 60 still
// warns and day 61 is bad. A negative age keeps its sign and stays muted.
TEST(ProjectMoneyRulesTest, AgingTurnsWarnAfterThirtyDaysAndBadAfterSixty) {
  const std::pair<std::int64_t, CadixChipLook> cases[] = {
      {12, {"12D OLD", Variant::mute}}, {-3, {"-3D OLD", Variant::mute}}, {30, {"30D OLD", Variant::mute}},
      {31, {"31D OLD", Variant::warn}}, {60, {"60D OLD", Variant::warn}}, {61, {"61D OLD", Variant::bad}},
  };
  for (const auto& [days, look] : cases) EXPECT_EQ(agingChip(days), look) << days;
}

// The plural is a bare capital S after the noun, which is why two of "PO" give "POS".
TEST(ProjectMoneyRulesTest, CountsTakeAnSExceptForOne) {
  EXPECT_EQ(countChipText(1, "INVOICE"), "1 INVOICE");
  EXPECT_EQ(countChipText(3, "INVOICE"), "3 INVOICES");
  EXPECT_EQ(countChipText(1, "PO"), "1 PO");
  EXPECT_EQ(countChipText(2, "PO"), "2 POS");
}

TEST(ProjectMoneyRulesTest, AnInvoiceRowNamesItsCounterpartyIssueDateAndCurrency) {
  const ProjectInvoice invoice = invoiceOf(
      R"({"invoiceType": "SUPPLIER", "supplier": {"name": "Acme"}, "issueDate": "2025-03-05T00:00:00.000Z",
          "currency": "AUD", "total": 123456, "status": "PAID"})");
  EXPECT_EQ(invoiceSubtitle(invoice), "Acme · issued 5 Mar 2025");
  // A date without a time reads like a full timestamp, and with no counterparty the separator goes
  // too.
  EXPECT_EQ(invoiceSubtitle(invoiceOf(R"({"issueDate": "2025-12-31"})")), "issued 31 Dec 2025");
  EXPECT_EQ(invoiceSubtitle(invoiceOf(R"({"invoiceType": "SUPPLIER", "supplier": {"name": "Acme"}})")), "Acme");
  EXPECT_EQ(invoiceSubtitle(invoiceOf("{}")), "");
  // The invoice's own currency wins over the one passed in, which fills in only when the invoice
  // has none. With neither, the result stays empty and amounts are written with a plain dollar
  // sign.
  EXPECT_EQ(invoiceCurrency(invoice, std::string("NZD")), "AUD");
  EXPECT_EQ(invoiceCurrency(invoiceOf("{}"), std::string("NZD")), "NZD");
  EXPECT_EQ(invoiceCurrency(invoiceOf("{}"), std::nullopt), std::nullopt);
  // A PAID invoice counts as posted here, so deleting it removes cost. The 123456 cents print as
  // A$1,234.56 because the invoice's AUD was chosen over NZD.
  EXPECT_EQ(invoiceDeleteConsequence(invoice, invoiceCurrency(invoice, std::string("NZD"))),
            "This invoice is posted, so A$1,234.56 is actual cost today. Deleting it removes that cost from "
            "back-costing and from the cost position on the project overview.");
  EXPECT_EQ(invoiceDeleteConsequence(invoiceOf(R"({"total": 500, "status": "PENDING_APPROVAL"})"), std::nullopt),
            "This invoice is not posted, so no actual cost changes. The record of $5.00 and anything matched against "
            "it goes.");
  const ProjectPurchaseOrder order = ProjectPurchaseOrder::fromJson(Json::parse(R"({"amount": 250000})"));
  EXPECT_EQ(purchaseOrderDeleteConsequence(order, std::nullopt),
            "This removes $2,500.00 of committed cost from the project. Invoices already matched against this order "
            "lose what they were matched to.");
}

TEST(ProjectMoneyRulesTest, APurchaseOrderLineNeverNamesItsLineItemTwice) {
  // Without a description the line item's name becomes the title and is then left out of the
  // detail, as in the second row. Quantities print two decimals only when they have a fraction,
  // 2.5 as 2.50 but 3 as 3, and a zero quantity drops its unit as well.
  const struct {
    const char* line;
    const char* title;
    const char* detail;
  } cases[] = {
      {R"({"description": "Sheeting", "costType": "MATERIALS", "quantity": 2.5, "unit": "m", "status": "OPEN",
           "lineItem": {"name": "Roof"}})",
       "Sheeting", "MATERIALS · 2.50 m · OPEN · Roof"},
      {R"({"lineItem": {"name": "Roof"}, "quantity": 3})", "Roof", "3"},
      {R"({"quantity": 0, "unit": "m"})", "PO line", ""},
      {R"({"costType": "LABOUR", "quantity": 4, "unit": "hr"})", "PO line", "LABOUR · 4 hr"},
  };
  for (const auto& row : cases) {
    const auto line = ProjectPurchaseOrderLine::fromJson(Json::parse(row.line));
    EXPECT_EQ(purchaseOrderLineTitle(line), row.title) << row.line;
    EXPECT_EQ(purchaseOrderLineDetail(line), row.detail) << row.line;
  }
}

// The minus sign follows the currency sign, as in $-25.00, and zero carries no sign.
TEST(ProjectMoneyRulesTest, ASignedAmountShowsPlusOnlyAboveZero) {
  EXPECT_EQ(signedMoneyText(2500, std::nullopt), "+$25.00");
  EXPECT_EQ(signedMoneyText(-2500, std::nullopt), "$-25.00");
  EXPECT_EQ(signedMoneyText(0, std::nullopt), "$0.00");
}

TEST(ProjectMoneyRulesTest, TheAmountDialogReadsPlainDecimalsExactly) {
  // Commas are dropped, not read as decimal points, so "1,5" is 15.00 or 1500 cents. Half a cent
  // rounds up: 0.005 gives 1 and 0.015 gives 2. The last amount is the largest 64-bit count of
  // cents, which a double could not hold exactly.
  const std::pair<const char*, std::int64_t> good[] = {
      {"2.5", 250}, {"0.005", 1}, {"1,5", 1500}, {" 12.34 ", 1234}, {"1,234.5", 123450},
      {".5", 50},   {"7.", 700},  {"0.004", 0},  {"0.015", 2},      {"92233720368547758.07", 9223372036854775807},
  };
  for (const auto& [text, cents] : good) {
    // A zero in the table marks text that reads as a number but rounds to no cents, 0.004 for one,
    // and the dialog refuses it like any other zero.
    if (cents == 0) {
      EXPECT_EQ(parseAmountDialogCents(text), std::nullopt) << text;
    } else {
      EXPECT_EQ(parseAmountDialogCents(text), cents) << text;
    }
  }
  // Signs, exponents, currency signs and inner spaces are refused, and so is one cent above the
  // 64-bit maximum, which must not wrap round to a negative amount.
  for (const char* bad : {"", "  ", "abc", "$5", "0", "0.00", "-5", "+5", "inf", "nan", "1e3", "1.2.3", "5 5", ".",
                          "92233720368547758.08"}) {
    EXPECT_EQ(parseAmountDialogCents(bad), std::nullopt) << bad;
  }
  // The starting text has no thousands separators and two decimals in each case, so it can be
  // edited and parsed again: 250 becomes "2.50", which reads back as 250.
  EXPECT_EQ(amountDialogStartText(250), "2.50");
  EXPECT_EQ(amountDialogStartText(123456789), "1234567.89");
  EXPECT_EQ(amountDialogStartText(5), "0.05");
  EXPECT_EQ(amountDialogStartText(0), "0.00");
}

// Known ids match in any case and get their display name, while an unknown one is shown as given.
// The account id is trimmed first, so one made of spaces adds no separator.
TEST(ProjectMoneyRulesTest, LedgerLabelsIgnoreCaseAndOtherIdsShowAsTheyCame) {
  EXPECT_EQ(ledgerConnectionTitle("QBO", std::string(" T1 ")), "QuickBooks Online · T1");
  EXPECT_EQ(ledgerConnectionTitle("quickbooks", std::nullopt), "quickbooks");
  EXPECT_EQ(ledgerConnectionTitle("xero", std::string("   ")), "Xero");
  EXPECT_EQ(ledgerProviderLabel("Myob"), "MYOB");
}

TEST(ProjectMoneyRulesTest, OnlyAPersonalAccountOrACompanysOwnerOrAdminMayConnectALedger) {
  using Company = tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>;
  using Held = tessarel::platform::AsyncValue<std::shared_ptr<tessarel::UserRole>>;
  const auto roleOf = [](tessarel::Role role) {
    auto held = std::make_shared<tessarel::UserRole>();
    held->role = role;
    return Held::data(held);
  };
  const Company company = Company::data(std::make_shared<tessarel::User>());
  const tessarel::platform::AsyncError failure{std::make_exception_ptr(std::runtime_error("offline")), {}};
  // An account that has loaded with no company is a personal one and may connect without waiting
  // for a role. With a company, a role that is loading, failed or absent refuses, so the
  // permission appears only once owner or admin is known.
  const struct {
    const char* what;
    Company company;
    Held role;
    bool may;
  } cases[] = {
      {"account loading", Company::loading(), Held::loading(), false},
      {"account failed", Company::error(failure), Held::loading(), false},
      {"personal account", Company::data(nullptr), Held::loading(), true},
      {"company, role loading", company, Held::loading(), false},
      {"company, role failed", company, Held::error(failure), false},
      {"company owner", company, roleOf(tessarel::Role::owner), true},
      {"company admin", company, roleOf(tessarel::Role::admin), true},
      {"company user", company, roleOf(tessarel::Role::user), false},
      {"company, no role", company, Held::data(nullptr), false},
  };
  for (const auto& row : cases) EXPECT_EQ(ledgerCanManage(row.company, row.role), row.may) << row.what;
}

}  // namespace
}  // namespace cadix::project_money_rules_test
