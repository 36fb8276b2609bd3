/*
 * Parses small JSON snippets into invoices, finance lines, ledger sync records and contacts, runs
 * the inspector rules on them and compares the resulting text. Rows are flattened to "label=value"
 * strings, so a single vector comparison covers wording, order and which rows were left out. Chips
 * are not part of that flattening and are compared separately. Two kinds of date are exercised:
 * invoice dates keep the day they were written with, while a ledger sync time becomes the local
 * day.
 */
#include "hub/features/finance_hub/approvals/finance_panel_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/models/cadix_finance_ledger.h"
#include "hub/models/finance/ap_inbox_match.h"
#include "shared/src/crm/contact.h"

namespace cadix::finance_inspector_rules_test {
namespace {

using tessarel::Json;

ApInboxMatch invoiceOf(const char* text) { return ApInboxMatch::fromJson(Json::parse(text)); }

// Drops the row's chip, so a test that cares about a chip has to look at the row itself.
std::vector<std::string> labelsOf(const std::vector<FinanceInspectorRow>& rows) {
  std::vector<std::string> labels;
  for (const FinanceInspectorRow& row : rows) labels.push_back(row.label + "=" + row.value);
  return labels;
}

TEST(FinanceInspectorRulesTest, InvoiceRowsShowOnlyWhatTheInvoiceHasWithDatesAsHeld) {
  const ApInboxMatch filed = invoiceOf(R"({"id": "i1", "invoiceNumber": "WE-7", "status": "RECEIVED",
      "projectId": "p1", "projectName": "Harbour", "supplier": {"id": "c1", "name": "Westend"},
      "issueDate": "2026-03-05T23:30:00Z", "dueDate": "2026-04-01",
      "purchaseOrder": {"id": "po-1", "reference": "PO-1", "amount": 250000}, "notes": "Call first",
      "total": 250000})");
  // Amounts are in cents, so 250000 reads as $2,500.00. The issue time of 23:30 UTC on 5 March is
  // already 6 March in Auckland, yet the row must say 5 Mar, because invoice dates are not moved
  // to local time.
  const std::vector<FinanceInspectorRow> rows = invoiceInspectorRows(filed, "USD");
  EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"Number=WE-7", "Status=RECEIVED", "Project=Harbour",
                                                      "Supplier=Westend", "Issued=5 Mar 2026", "Due=1 Apr 2026",
                                                      "Purchase order=PO-1 \u00b7 $2,500.00", "Notes=Call first"}));
  // Row 1 is Status. The assertion has to stop the test here when there is no chip, since the next
  // line dereferences the optional.
  ASSERT_TRUE(rows[1].chip.has_value());
  EXPECT_EQ(rows[1].chip->label, "MATCHED");

  // Number, status and project have fallback words, whereas supplier, dates and notes simply lose
  // their rows. A purchase order without a reference or an amount shows its bare id.
  const ApInboxMatch unfiled = invoiceOf(R"({"id": "i2", "purchaseOrder": {"id": "po-9"}})");
  EXPECT_EQ(labelsOf(invoiceInspectorRows(unfiled, "")),
            (std::vector<std::string>{"Number=Supplier invoice", "Status=DRAFT", "Project=Unassigned",
                                      "Purchase order=po-9"}));
  // A project id without a name stands in for the name. Index 2 is the Project row because Number
  // and Status come first even when the invoice has neither.
  EXPECT_EQ(labelsOf(invoiceInspectorRows(invoiceOf(R"({"projectId": "p7"})"), ""))[2], "Project=p7");
}

TEST(FinanceInspectorRulesTest, FinanceLinesWriteWholeQuantitiesBareAndOthersWithTwoDecimals) {
  // A missing description makes the cost type the title as well. A quantity of 0 counts as no
  // quantity and takes its unit with it, so the caption is "Labour" and not "Labour · 0 h".
  const struct {
    const char* label;
    const char* line;
    const char* title;
    const char* caption;
  } cases[] = {
      {"a whole quantity", R"({"costType": "MATERIALS", "description": "Gib", "quantity": 3, "unit": "m2"})", "Gib",
       "Materials \u00b7 3 m2"},
      {"two decimals", R"({"costType": "LABOUR", "quantity": 2.25, "unit": "h"})", "Labour", "Labour \u00b7 2.25 h"},
      {"one decimal gets a second", R"({"costType": "LABOUR", "quantity": 2.5})", "Labour", "Labour \u00b7 2.50"},
      {"no quantity", R"({"costType": "LABOUR", "quantity": 0, "unit": "h"})", "Labour", "Labour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ApInboxFinanceLine line = ApInboxFinanceLine::fromJson(Json::parse(c.line));
    EXPECT_EQ(financeLineTitle(line), c.title);
    EXPECT_EQ(financeLineCaption(line), c.caption);
  }
}

TEST(FinanceInspectorRulesTest, LedgerLinesLeaveOutEmptyParts) {
  // The sync time is shown as a local day, so the zone must be fixed: 12:30 UTC plus 13 hours is
  // 01:30 on 6 March. An empty ledger id is treated like a missing one and leaves no stray
  // separator behind.
  setenv("TZ", "Pacific/Auckland", 1);
  const struct {
    const char* label;
    const char* record;
    const char* line;
  } cases[] = {
      {"everything", R"({"id": "s1", "provider": "xero", "direction": "push", "ledgerId": "INV-9",
        "lastSyncedAt": "2026-03-05T12:30:00Z"})",
       "xero \u00b7 push \u00b7 INV-9 \u00b7 6 Mar 2026"},
      {"no ledger id and no time", R"({"id": "s2", "provider": "xero", "direction": "pull", "ledgerId": ""})",
       "xero \u00b7 pull"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ledgerSyncLine(CadixFinanceLedgerSyncRecord::fromJson(Json::parse(c.record))), c.line);
  }
}

TEST(FinanceInspectorRulesTest, ContactChipsAndRows) {
  const tessarel::Contact full = tessarel::Contact::fromJson(Json::parse(R"({"uid": "c1", "displayName": "Westend",
      "category": "SUPPLIER", "stage": "MARKETING_QUALIFIED", "status": "ATTEMPTED_TO_CONTACT", "doNotContact": true,
      "companyName": "Westend Ltd", "email": "a@westend.example", "taxNumber": "123-456-789",
      "paymentPeriod": "20th of the month"})"));
  // The order is part of the expectation: category, stage, status, then the do-not-contact
  // warning. Stored words are split at underscores and capitalised, with "to" kept small.
  std::vector<std::string> chips;
  for (const ApMatchChip& chip : contactInspectorChips(full)) chips.push_back(chip.label);
  EXPECT_EQ(chips,
            (std::vector<std::string>{"Supplier", "Marketing Qualified", "Attempted to Contact", "DO NOT CONTACT"}));
  EXPECT_EQ(labelsOf(contactInspectorRows(full)),
            (std::vector<std::string>{"Company=Westend Ltd", "Email=a@westend.example", "Tax number=123-456-789",
                                      "Payment terms=20th of the month"}));
  // The contact's own tax name replaces the default "Tax number" label.
  const tessarel::Contact named = tessarel::Contact::fromJson(
      Json::parse(R"({"uid": "c2", "displayName": "N", "taxName": "GST number", "taxNumber": "9"})"));
  EXPECT_EQ(labelsOf(contactInspectorRows(named)), (std::vector<std::string>{"GST number=9"}));
  // The display name alone gives no row, so the list may be empty.
  EXPECT_TRUE(
      contactInspectorRows(tessarel::Contact::fromJson(Json::parse(R"({"uid": "c3", "displayName": "N"})"))).empty());
}

}  // namespace
}  // namespace cadix::finance_inspector_rules_test
