#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "hub/models/finance/company_payment.h"
#include "hub/shared/cadix/cadix_theme.h"

namespace tessarel {
class DateTime;
}

// The receivables section's buckets, register order and texts, toolkit-free. Amounts are integer cents.
namespace cadix {

// "current", "d1_30", "d31_60", "d61_90", "d90_plus" or "no_due_date"; none for a draft, a cancelled or a paid
// invoice. Days overdue are whole local calendar days from the due date to `now`, each ending at the due time of
// day, so a daylight-saving day counts as one day however long it is.
[[nodiscard]] std::optional<std::string> arBucketKeyFor(const CadixFinanceInvoice& invoice,
                                                        const tessarel::DateTime& now);
[[nodiscard]] bool isOverdueBucketKey(std::string_view key);

struct ArRegisterRow {
  CadixFinanceProjectInvoice entry;
  std::optional<std::string> bucketKey;
};
// The register's invoices without the cancelled ones, by "dueDate" ascending; those without one after every dated
// one, in the order received (the payment-schedule date buckets but does not sort).
[[nodiscard]] std::vector<ArRegisterRow> arRegisterRows(const std::vector<CadixFinanceProjectInvoice>& invoices,
                                                        const tessarel::DateTime& now);

// "CURRENT", "1–30", "31–60", "61–90", "90+", "NO DUE DATE", else the key in upper case.
[[nodiscard]] std::string arBucketChipLabel(std::string_view key);

// How a register row reads.
struct ArRowLook {
  bool draft = false;
  bool paid = false;
  bool overdue = false;
  std::int64_t outstanding = 0;
  // None: no chip.
  std::optional<std::string> chip;
  CadixChipVariant chipVariant = CadixChipVariant::mute;
};
[[nodiscard]] ArRowLook arRowLook(const ArRegisterRow& row);
// The project name, else the project id.
[[nodiscard]] std::string arRowProjectLabel(const CadixFinanceProjectInvoice& entry);

// "1 invoice", "0 invoices", "2 invoices".
[[nodiscard]] std::string invoiceCountText(std::int64_t count);
[[nodiscard]] std::int64_t payablesTotal(const std::vector<CompanyPayableProject>& projects);

// "7 Mar" and "7 Mar 2025", the date as it was read (no move to local time); "—" without one.
[[nodiscard]] std::string paymentLogDate(const std::optional<tessarel::DateTime>& date);
[[nodiscard]] std::string paymentInspectorDate(const tessarel::DateTime& date);
// "Kitchen · INV-7", or the project name alone without an invoice number.
[[nodiscard]] std::string paymentLogTitle(const CompanyPayment& payment);
// The delete dialog's text, with the formatted amount.
[[nodiscard]] std::string paymentDeleteText(const CompanyPayment& payment, std::string_view currencyCode);

}  // namespace cadix
