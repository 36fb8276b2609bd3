#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_ledger.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The rules and requests of the company's ledger registry (the stand-alone module's "Integrations" tab): the texts
// of its header, cards and mapping dialog, and the pull, disconnect and mapping save, each of which publishes its
// connection's change (the change hub) on success, which the connection list follows. The requests raise their
// failure as it came; the view words it. Main loop only; the container outlives the requests.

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

// POST ".../pull-payments", sent once: what the user is told, ledgerPaymentsAppliedText of the payments applied
// (logs "Pulled <n> ledger payments"), or, when its answer was lost and the registry read again shows the pull, the
// text saying so; a lost answer the read does not find fails as NotConfirmedError.
[[nodiscard]] tessarel::platform::Future<std::string> pullLedgerPayments(
    tessarel::platform::ProviderContainer& container, std::string connectionId);
// PUT {"settings": the mapping as JSON text}; logs "Saved ledger field mapping <id>".
[[nodiscard]] tessarel::platform::Future<void> saveLedgerFieldMapping(tessarel::platform::ProviderContainer& container,
                                                                      std::string connectionId,
                                                                      CadixFinanceLedgerFieldMapping mapping);

// A connection's writes: pulling the ledger's payments, disconnecting it and saving its mapping, one at a time. Keyed
// by the connection's id, so the card that the registry makes again when its list reloads (which both writes cause)
// binds the same one and keeps "Pull payments" and the others off while a write runs. Each runs in the application's
// saves scope and holds the controller; its outcome ("Applied 2 payments", "Ledger disconnected", or the failure) waits
// for a card on screen, which shows it once. A failure is logged. Main loop only.
class LedgerConnectionController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit LedgerConnectionController(std::string connectionId);

  [[nodiscard]] bool busy() const { return busy_; }

  // An outcome not shown yet, which the card shows as a success or an error toast.
  struct Outcome {
    std::string text;
    bool failed = false;
  };
  [[nodiscard]] std::optional<Outcome> takeOutcome();

  // Each does nothing while a write runs, and never fails.
  [[nodiscard]] tessarel::platform::Future<void> pullPayments();
  // The mapping dialog's save; its outcome is the dialog's: how many saves went through, or the failure.
  [[nodiscard]] tessarel::platform::Future<void> saveMapping(CadixFinanceLedgerFieldMapping mapping);
  [[nodiscard]] int mappingSaves() const { return mappingSaves_; }
  // "Save failed: " and the error, not shown yet.
  [[nodiscard]] std::optional<std::string> takeMappingFailure();
  // The disconnect, asked and confirmed by the card, of the connection filed under `projectId`.
  [[nodiscard]] tessarel::platform::Future<void> disconnect(std::string projectId);

 private:
  tessarel::platform::Future<void> start(std::string what, tessarel::platform::Future<void> work);
  static tessarel::platform::Future<void> pulling(std::shared_ptr<LedgerConnectionController> self);
  static tessarel::platform::Future<void> savingMapping(std::shared_ptr<LedgerConnectionController> self,
                                                        CadixFinanceLedgerFieldMapping mapping);
  static tessarel::platform::Future<void> disconnecting(std::shared_ptr<LedgerConnectionController> self,
                                                        std::string projectId);
  void finish(Outcome outcome);

  std::string connectionId_;
  bool busy_ = false;
  std::optional<Outcome> outcome_;
  int mappingSaves_ = 0;
  std::optional<std::string> mappingFailure_;
};

extern const tessarel::platform::NotifierProviderFamily<LedgerConnectionController, std::string>
    ledgerConnectionControllerProvider;

}  // namespace cadix
