#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hub/models/project_money_records.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "hub/utils/quantity_text.h"
#include "platform/state/async_value.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class User;
class UserRole;
}  // namespace tessarel

// What the invoices section, its retentions and claims card, the ledger card and the money inspectors show, decided
// without a toolkit. Amounts are integer cents; money texts are Money::format in the code given (none for its
// default symbol).
namespace cadix {

struct CadixChipLook {
  std::string label;
  CadixChipVariant variant = CadixChipVariant::mute;

  friend bool operator==(const CadixChipLook&, const CadixChipLook&) = default;
};

// By exact comparison of the upper-cased status: "PENDING_APPROVAL" reads "AWAITING APPROVAL", anything unknown
// "DRAFT".
[[nodiscard]] CadixChipLook invoiceStatusChip(std::string_view status);
// Over PO, under PO, matched, part-matched or unmatched: the first that holds.
[[nodiscard]] CadixChipLook invoiceMatchingChip(const ProjectInvoice& invoice);
[[nodiscard]] CadixChipLook purchaseOrderStatusChip(std::string_view status);
// "12D OLD": mute to 30 days, warn to 60, bad from 61.
[[nodiscard]] CadixChipLook agingChip(std::int64_t agingDays);

// "1 INVOICE", "3 INVOICES"; "1 PO", "2 POS".
[[nodiscard]] std::string countChipText(std::size_t count, std::string_view noun);

// "5 Mar 2025": the fields as the value was read, no zone conversion.
[[nodiscard]] std::string projectMoneyDate(const tessarel::DateTime& date);

// The muted line under an invoice's number: the counterparty and "issued <date>", each when there, " · " between.
[[nodiscard]] std::string invoiceSubtitle(const ProjectInvoice& invoice);
// The invoice's own currency, else the section's.
[[nodiscard]] std::optional<std::string> invoiceCurrency(const ProjectInvoice& invoice,
                                                         const std::optional<std::string>& sectionCurrency);
// What deleting costs, posted or not, with the total in the row's currency.
[[nodiscard]] std::string invoiceDeleteConsequence(const ProjectInvoice& invoice,
                                                   const std::optional<std::string>& currency);
[[nodiscard]] std::string purchaseOrderDeleteConsequence(const ProjectPurchaseOrder& order,
                                                         const std::optional<std::string>& currency);

// A purchase-order line's primary text: the description, else the line item's name, else "PO line".
[[nodiscard]] std::string purchaseOrderLineTitle(const ProjectPurchaseOrderLine& line);
// Cost type, quantity with its unit, status and (under a description) the line item's name, " · " between; may be "".
[[nodiscard]] std::string purchaseOrderLineDetail(const ProjectPurchaseOrderLine& line);

// The money text with "+" before a positive amount; the formatter's own minus for a negative one.
[[nodiscard]] std::string signedMoneyText(std::int64_t cents, const std::optional<std::string>& currency);

// The amount typed in the amount dialog, in cents: commas dropped, trimmed, then a plain decimal ("2.5", "0.005",
// ".5") rounded to the cent, halves away from zero, worked on the digits. None for anything else: empty text, a
// sign or currency symbol, letters ("inf", "1e3"), zero or less, and amounts outside 64 bits.
[[nodiscard]] std::optional<std::int64_t> parseAmountDialogCents(std::string_view text);
// The dialog's start text: "2.50" for 250, no thousands separators.
[[nodiscard]] std::string amountDialogStartText(std::int64_t cents);

// The label of the ledger the card offers whose id equals `provider` ignoring case ("xero", "qbo", "myob"), else
// the text unchanged.
[[nodiscard]] std::string ledgerProviderLabel(std::string_view provider);
// "QuickBooks Online · T1": the label, and the trimmed tenant when there is one.
[[nodiscard]] std::string ledgerConnectionTitle(std::string_view provider, const std::optional<std::string>& tenant);

// Whether the ledger card may send: a personal account (the module's company loaded as none) may; on a company only
// its owner or an admin may; nobody while the company or the role is loading or has failed. The backend authorises.
[[nodiscard]] bool ledgerCanManage(const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>& company,
                                   const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::UserRole>>& role);

}  // namespace cadix
