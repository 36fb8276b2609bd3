#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_ledger.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The rules and requests of the company's ledger registry (the stand-alone module's "Integrations" tab): the texts
// of its header, cards and mapping dialog, and the pull, disconnect and mapping save, each of which drops the cached
// connection list on success so that it loads again. The requests raise their failure as it came; the view words
// it. Main loop only; the container outlives the requests.

// "1 connection", else the count and " connections" (none too).
[[nodiscard]] std::string ledgerConnectionCountText(std::size_t count);
// The trimmed project name, "Unassigned" when blank.
[[nodiscard]] std::string ledgerProjectLabel(const CadixFinanceCompanyLedgerConnection& row);
// "Never synced", else "Last successful sync " and the time as "d MMM yyyy HH:mm" in local time.
[[nodiscard]] std::string ledgerLastSyncText(const CadixFinanceLedgerSyncHealth& health);
// "4 pushed · 2 pulled".
[[nodiscard]] std::string ledgerSyncCountsText(const CadixFinanceLedgerSyncHealth& health);
// The summary lines of a configured mapping, in order: account, tax, project tracking (only with its name, " = "
// and the value when set), cost-type tracking; the cost-type count line is ledgerCostTypesMappedText.
[[nodiscard]] std::vector<std::string> ledgerMappingLines(const CadixFinanceLedgerFieldMapping& mapping);
// "1 cost type mapped", else the count and " cost types mapped".
[[nodiscard]] std::string ledgerCostTypesMappedText(std::size_t count);
// "Cadix stops pushing bills and pulling payments for <ledger> on <project>. Already-synced records are kept."
[[nodiscard]] std::string ledgerDisconnectQuestion(const CadixFinanceCompanyLedgerConnection& row);
// The pull reply's "paymentsApplied" when it is a number (an integer), else 0.
[[nodiscard]] std::int64_t ledgerPaymentsApplied(const tessarel::Json& reply);
// "Applied 1 payment", else "Applied " and the count and " payments".
[[nodiscard]] std::string ledgerPaymentsAppliedText(std::int64_t count);

// The texts of the mapping dialog: the five references and one text per cost type, in the cost types' order.
struct LedgerMappingTexts {
  std::string defaultAccountRef;
  std::string defaultTaxRef;
  std::string projectTrackingName;
  std::string projectTrackingValue;
  std::string costTypeTrackingName;
  // Wire value ("LABOUR") and its text.
  std::vector<std::pair<std::string, std::string>> costTypeValues;
};
// The dialog's start: the mapping's texts, and each cost type's value or "".
[[nodiscard]] LedgerMappingTexts ledgerMappingTextsOf(const CadixFinanceLedgerFieldMapping& mapping);
// The saved mapping: `base` (every other stored member kept) with the five texts trimmed and the cost types whose
// trimmed text is not empty.
[[nodiscard]] CadixFinanceLedgerFieldMapping ledgerMappingFromTexts(const CadixFinanceLedgerFieldMapping& base,
                                                                    const LedgerMappingTexts& texts);

// POST ".../pull-payments": the payments applied; logs "Pulled <n> ledger payments".
[[nodiscard]] tessarel::platform::Future<std::int64_t> pullLedgerPayments(
    tessarel::platform::ProviderContainer& container, std::string connectionId);
// PUT {"settings": the mapping as JSON text}; logs "Saved ledger field mapping <id>".
[[nodiscard]] tessarel::platform::Future<void> saveLedgerFieldMapping(tessarel::platform::ProviderContainer& container,
                                                                      std::string connectionId,
                                                                      CadixFinanceLedgerFieldMapping mapping);

}  // namespace cadix
