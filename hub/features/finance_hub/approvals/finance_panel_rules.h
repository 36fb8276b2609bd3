#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/features/finance_hub/invoices_in/ap_match_card_rules.h"

namespace tessarel {
struct Contact;
class DateTime;
}  // namespace tessarel

namespace cadix {

struct ApInboxFinanceLine;
struct ApInboxMatch;
struct CadixFinanceLedgerSyncRecord;

// What the invoice and contact inspectors say, decided without a window.

struct FinanceInspectorRow {
  std::string label;
  std::string value;
  std::optional<ApMatchChip> chip;

  friend bool operator==(const FinanceInspectorRow&, const FinanceInspectorRow&) = default;
};

// The invoice's detail rows in order, each only when it has something to show: "Number", "Status" with the verdict
// chip, "Project" ("Unassigned" when unfiled), "Supplier", "Client", "Issued", "Due" (dates as held, "5 Mar 2026"),
// "Purchase order" and "Notes". Amounts in `currency`.
[[nodiscard]] std::vector<FinanceInspectorRow> invoiceInspectorRows(const ApInboxMatch& invoice,
                                                                    const std::string& currency);

// A quantity as a finance line shows it: whole numbers without decimals, any other with exactly two (2.50).
[[nodiscard]] std::string financeLineQuantity(double quantity);
// The monospace line under a finance line: the cost type's label, then " · 3 m2" when the quantity is not 0.
[[nodiscard]] std::string financeLineCaption(const ApInboxFinanceLine& line);
// The line's description, else its cost type's label.
[[nodiscard]] std::string financeLineTitle(const ApInboxFinanceLine& line);

// "xero · push · INV-9 · 5 Mar 2026": provider, direction, ledger id and the last sync in local time, empty parts
// left out.
[[nodiscard]] std::string ledgerSyncLine(const CadixFinanceLedgerSyncRecord& record);

// The contact's chips in order: its category (set), stage and status (mute), and "DO NOT CONTACT" (bad).
[[nodiscard]] std::vector<ApMatchChip> contactInspectorChips(const tessarel::Contact& contact);
// "Company", "Title", "Email", "Phone", "Legal name", the tax row (its tax name, else "Tax number"), "Payment terms"
// and "Service area", each only when present.
[[nodiscard]] std::vector<FinanceInspectorRow> contactInspectorRows(const tessarel::Contact& contact);

}  // namespace cadix
