#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "shared/src/crm/contact.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// What the finance form sheets decide without a window: field checks, line amounts and totals, the contact
// picker's suggestions and its check, and the small texts the forms show. Money stays text until these turn it into
// integer cents.

// "Required" for none or blank text.
[[nodiscard]] std::optional<std::string> financeRequiredError(std::string_view text);
// "$" for USD, NZD, AUD and CAD, "€" for EUR, "£" for GBP, in any case; "$" for every other code: the symbol a
// money field wears before its entry.
[[nodiscard]] std::string financeSymbolFor(std::string_view currencyCode);

// "Enter a valid amount" unless the trimmed text is an amount of at least one cent; "Enter at most two decimals"
// for one whose digits past the second decimal would be cut.
[[nodiscard]] std::optional<std::string> financeMoneyError(std::string_view text);
// A line's amount or unit price: none for an empty field (it counts 0); "Enter a valid amount" for text that is no
// amount; "Enter at most two decimals" as above.
[[nodiscard]] std::optional<std::string> financeLineMoneyError(std::string_view text);
// financeMoneyError; then, for an invoice with a total above 0, "This invoice is paid in full" when nothing is left
// to pay, else "Enter at most " and the unpaid rest when the amount is more than that. Other invoices bound
// nothing.
[[nodiscard]] std::optional<std::string> financePaymentAmountError(std::string_view text,
                                                                   const CadixFinanceInvoice* invoice,
                                                                   std::string_view currency);

// A payment's invoice choice: the name and total, then " · paid in full", or " · " and the unpaid rest and " due"
// for a part-paid invoice.
[[nodiscard]] std::string financePaymentChoice(const CadixFinanceInvoice& invoice, std::string_view currency);
// The invoice a payment starts on: the first with something left to pay, else the first; none for no invoices.
[[nodiscard]] std::optional<std::string> financePaymentStartInvoice(const std::vector<CadixFinanceInvoice>& invoices);

// The trimmed text as a plain decimal ("2.5", "-1", ".5"); none for anything else.
[[nodiscard]] std::optional<double> financeQuantity(std::string_view text);
// Quantity text times unit-price text in cents: the quantity read as an exact decimal, one integer product and one
// rounding half away from zero ("2.5" × "1.01" is 253); text that does not read counts 0.
[[nodiscard]] std::int64_t financeLineAmountCents(std::string_view quantity, std::string_view unitPrice);
// Money::parseToCents of the trimmed text, 0 when it gives none.
[[nodiscard]] std::int64_t financeCentsOrZero(std::string_view text);

// One suggestion of the contact picker: an existing contact, or a name to create.
struct FinanceContactOption {
  std::optional<tessarel::Contact> contact;
  std::string createName;

  [[nodiscard]] bool creates() const { return !contact.has_value(); }
};

// Every contact whose display, company and legal names and e-mail hold the trimmed, lower-cased text (all for an
// empty text), in order; then, for a text that no display or company name equals (case and surrounding blanks
// aside), the option to create it, last.
[[nodiscard]] std::vector<FinanceContactOption> financeContactOptions(const std::vector<tessarel::Contact>& contacts,
                                                                      std::string_view text);
// The picker's check: "Pick a <noun> from the suggestions, or add a new one" for a typed name that was not picked
// where free text is not allowed; "Required" for an empty field that must be filled.
[[nodiscard]] std::optional<std::string> financePickerError(std::string_view text, bool allowFreeText, bool isRequired,
                                                            bool picked, std::string_view noun);
// The second line of a suggestion: the company name when it differs from the label, else the e-mail; may be empty.
[[nodiscard]] std::string financeContactDetail(const tessarel::Contact& contact);

// "PO amount: $500.00 · ref PO-1" for the chosen order, none without one.
[[nodiscard]] std::optional<std::string> financePurchaseOrderCaption(
    const std::vector<CadixFinancePurchaseOrder>& orders, const std::optional<std::string>& chosenId,
    std::string_view currency);
// "Due date (optional)", or "Due 2026-03-05".
[[nodiscard]] std::string financeDueDateLabel(const std::optional<tessarel::DateTime>& dueDate);

}  // namespace cadix
