/*
 * Builds the texts of the ledger registry and runs its writes: pulling payments, saving a field
 * mapping and disconnecting. LedgerConnectionController wraps these for one connection, with a
 * single busy flag that lets one of the three run at a time. Each write sets the flag, runs as a
 * coroutine in the application's save scope, and ends by clearing the flag, storing its result and
 * notifying. Pull and disconnect leave an outcome to be taken once, while a mapping save leaves
 * either a failure text or a higher save count.
 */
#include "hub/providers/ledger_registry_controller.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

using tessarel::platform::Future;
using tessarel::platform::ProviderContainer;

// Only exactly one is singular, so zero reads "0 connections".
std::string ledgerConnectionCountText(std::size_t count) {
  return count == 1 ? "1 connection" : std::to_string(count) + " connections";
}

// A project name of nothing but blanks counts as missing, because it is trimmed before the test.
std::string ledgerProjectLabel(const CadixFinanceCompanyLedgerConnection& row) {
  const std::string name(tessarel::trimText(row.projectName));
  return name.empty() ? "Unassigned" : name;
}

std::string ledgerLastSyncText(const CadixFinanceLedgerSyncHealth& health) {
  if (!health.lastSyncedAt) return "Never synced";
  return "Last successful sync " + tessarel::formatDatePattern(*health.lastSyncedAt, "d MMM yyyy HH:mm");
}

std::string ledgerSyncCountsText(const CadixFinanceLedgerSyncHealth& health) {
  return std::to_string(health.pushCount) + " pushed \u00b7 " + std::to_string(health.pullCount) + " pulled";
}

// Gives one line per reference that is set, in a fixed order, and an empty vector when none is. A
// tracking value shows only beside its name: name "Job" with value "A12" gives "Project tracking
// Job = A12", and a value without a name gives no line.
std::vector<std::string> ledgerMappingLines(const CadixFinanceLedgerFieldMapping& mapping) {
  std::vector<std::string> lines;
  if (!mapping.defaultAccountRef.empty()) lines.push_back("Account " + mapping.defaultAccountRef);
  if (!mapping.defaultTaxRef.empty()) lines.push_back("Tax " + mapping.defaultTaxRef);
  if (!mapping.projectTrackingName.empty()) {
    std::string line = "Project tracking " + mapping.projectTrackingName;
    if (!mapping.projectTrackingValue.empty()) line += " = " + mapping.projectTrackingValue;
    lines.push_back(std::move(line));
  }
  if (!mapping.costTypeTrackingName.empty()) lines.push_back("Cost type tracking " + mapping.costTypeTrackingName);
  return lines;
}

std::string ledgerCostTypesMappedText(std::size_t count) {
  return count == 1 ? "1 cost type mapped" : std::to_string(count) + " cost types mapped";
}

std::string ledgerDisconnectQuestion(const CadixFinanceCompanyLedgerConnection& row) {
  return "Cadix stops pushing bills and pulling payments for " + labelFor(row.connection.provider) + " on " +
         ledgerProjectLabel(row) + ". Already-synced records are kept.";
}

// A missing or non-numeric count reads as 0, which pullLedgerPayments takes as nothing applied and
// so announces no payment or invoice change.
std::int64_t ledgerPaymentsApplied(const tessarel::Json& reply) {
  const tessarel::Json* applied = tessarel::findValue(reply, "paymentsApplied");
  if (!applied || !applied->is_number()) return 0;
  try {
    return tessarel::readTruncatedInt(reply, "paymentsApplied").value_or(0);
  } catch (const std::exception&) {
    // A real past the 64-bit range reads as no count.
    return 0;
  }
}

std::string ledgerPaymentsAppliedText(std::int64_t count) {
  return count == 1 ? "Applied 1 payment" : "Applied " + std::to_string(count) + " payments";
}

// Fills the form's texts from a stored mapping. Each known cost type gets an entry, in the order
// of CostType::values(), with an empty text when the mapping holds none for it, so the form can
// offer a field for every type.
LedgerMappingTexts ledgerMappingTextsOf(const CadixFinanceLedgerFieldMapping& mapping) {
  LedgerMappingTexts texts{.defaultAccountRef = mapping.defaultAccountRef,
                           .defaultTaxRef = mapping.defaultTaxRef,
                           .projectTrackingName = mapping.projectTrackingName,
                           .projectTrackingValue = mapping.projectTrackingValue,
                           .costTypeTrackingName = mapping.costTypeTrackingName};
  for (const tessarel::CostType type : tessarel::CostType::values()) {
    const std::string wire(type.value());
    const auto held = std::ranges::find(mapping.costTypeTrackingValues, wire,
                                        &CadixFinanceLedgerFieldMapping::TrackingValues::value_type::first);
    texts.costTypeValues.emplace_back(wire, held == mapping.costTypeTrackingValues.end() ? "" : held->second);
  }
  return texts;
}

// The way back from ledgerMappingTextsOf. Texts are trimmed, and a cost type whose text is blank
// is left out of the values instead of being stored empty. The list of values is built from
// `texts` alone; `base` serves as the source of the copy.
CadixFinanceLedgerFieldMapping ledgerMappingFromTexts(const CadixFinanceLedgerFieldMapping& base,
                                                      const LedgerMappingTexts& texts) {
  CadixFinanceLedgerFieldMapping::TrackingValues values;
  for (const auto& [wire, text] : texts.costTypeValues) {
    std::string trimmed(tessarel::trimText(text));
    if (!trimmed.empty()) values.emplace_back(wire, std::move(trimmed));
  }
  const auto trimmed = [](const std::string& text) { return std::string(tessarel::trimText(text)); };
  return base.copyWith(trimmed(texts.costTypeTrackingName), std::move(values), trimmed(texts.defaultAccountRef),
                       trimmed(texts.defaultTaxRef), trimmed(texts.projectTrackingName),
                       trimmed(texts.projectTrackingValue));
}

namespace {

// When the connection `id` last pulled, as the registry holds it now; none when it holds no list or no pull.
std::optional<tessarel::DateTime> lastPulled(ProviderContainer& container, const std::string& id) {
  // A registry that does not exist yet gives no earlier time to compare with; pullLanded then
  // counts any pull time it finds.
  if (!container.exists(cadixFinanceCompanyLedgerConnectionsProvider)) return std::nullopt;
  const auto* rows = container.read(cadixFinanceCompanyLedgerConnectionsProvider).value();
  if (!rows) return std::nullopt;
  const auto row = std::ranges::find(*rows, id, [](const auto& held) { return held.connection.id; });
  return row == rows->end() ? std::nullopt : row->syncHealth.lastPulledAt;
}

// Whether the registry, read afresh, shows the connection `id` pulled since `before`.
Future<bool> pullLanded(ProviderContainer* container, std::string id, std::optional<tessarel::DateTime> before) {
  // A refresh, not a plain read: the held rows date from before the pull and could not show it.
  Future<std::vector<CadixFinanceCompanyLedgerConnection>> reading =
      container->refresh(cadixFinanceCompanyLedgerConnectionsProvider);
  const std::vector<CadixFinanceCompanyLedgerConnection> rows = co_await reading;
  const auto row = std::ranges::find(rows, id, [](const auto& held) { return held.connection.id; });
  if (row == rows.end() || !row->syncHealth.lastPulledAt) co_return false;
  // The time must be strictly later: if 100 was held before, 100 read now means no new pull and
  // 101 means one landed.
  co_return !before || before->microsecondsSinceEpoch() < row->syncHealth.lastPulledAt->microsecondsSinceEpoch();
}

}  // namespace

// Sends the pull and gives the text to show, or fails if the pull does. `container` is taken by
// reference and used after each await, so it must outlive the returned future.
Future<std::string> pullLedgerPayments(ProviderContainer& container, std::string connectionId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  // Sent once: when its answer is lost the registry is read again before Pull is offered.
  const auto reply = std::make_shared<tessarel::Json>();
  // sendOnce yields no text when the answer arrived and a text when the pull was found by reading
  // the registry again. The answer itself comes back through `reply`, shared so that the sending
  // coroutine and this one both keep it alive. The last pull time is captured here because the
  // refresh in pullLanded replaces the rows that hold it.
  Future<std::optional<std::string>> pulling = sendOnce(
      [](std::shared_ptr<CadixFinanceApi> api, std::string id, std::shared_ptr<tessarel::Json> reply) -> Future<void> {
        Future<tessarel::Json> sending = api->pullLedgerPayments(id);
        tessarel::Json answered = co_await sending;
        *reply = std::move(answered);
      }(api, connectionId, reply),
      WriteLanding{"The pull was not confirmed", "the ledger connections",
                   [container = &container, connectionId, before = lastPulled(container, connectionId)] {
                     return pullLanded(container, connectionId, before);
                   }});
  const std::optional<std::string> found = co_await pulling;
  // Found by the read, how many it applied is not known: it may have applied some.
  const std::int64_t applied = found ? -1 : ledgerPaymentsApplied(*reply);
  // Logged only with a real count, never with the -1 that stands for an unknown one.
  if (!found) tessarel::logInfo("Pulled " + std::to_string(applied) + " ledger payments");
  // The connection is announced whatever the count, as its sync details may have changed even when
  // no payment was applied.
  tessarel::platform::publishChange(container, {record_kind::ledgerConnection, connectionId});
  // The payments it applied, and the invoices they paid.
  if (applied != 0) {
    tessarel::platform::publishChange(container, {record_kind::payment, ""});
    tessarel::platform::publishChange(container, {record_kind::invoice, ""});
  }
  co_return found.value_or(ledgerPaymentsAppliedText(applied));
}

// Fails as the request fails, and then neither logs nor publishes: the change is announced only
// once the backend has answered. `container` must outlive the returned future.
Future<void> saveLedgerFieldMapping(ProviderContainer& container, std::string connectionId,
                                    CadixFinanceLedgerFieldMapping mapping) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<tessarel::Json> saving = api->updateLedgerFieldMapping(connectionId, std::move(mapping));
  (void)co_await saving;
  tessarel::logInfo("Saved ledger field mapping " + connectionId);
  tessarel::platform::publishChange(container, {record_kind::ledgerConnection, connectionId});
}

// Keyed by connection id, so the busy flag of one connection does not hold up writes on another.
const tessarel::platform::NotifierProviderFamily<LedgerConnectionController, std::string>
    ledgerConnectionControllerProvider("ledgerConnectionControllerProvider");

LedgerConnectionController::LedgerConnectionController(std::string connectionId)
    : connectionId_(std::move(connectionId)) {}

// Hands the outcome over and clears it in one step, so a view that is rebuilt does not show it
// twice.
std::optional<LedgerConnectionController::Outcome> LedgerConnectionController::takeOutcome() {
  return std::exchange(outcome_, std::nullopt);
}

// While any write of this connection runs, the call is dropped and a finished future returned, so
// completion alone does not tell that a pull took place. The flag is set before the coroutine is
// created, and changed() lets views show it at once.
Future<void> LedgerConnectionController::pullPayments() {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Pull the ledger payments of " + connectionId_, pulling(self<LedgerConnectionController>()));
}

Future<void> LedgerConnectionController::saveMapping(CadixFinanceLedgerFieldMapping mapping) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  // Cleared only once the save is accepted, so an old failure cannot be mistaken for the result of
  // this one; a call dropped as busy leaves it in place.
  mappingFailure_.reset();
  changed();
  return start("Save the ledger field mapping of " + connectionId_,
               savingMapping(self<LedgerConnectionController>(), std::move(mapping)));
}

std::optional<std::string> LedgerConnectionController::takeMappingFailure() {
  return std::exchange(mappingFailure_, std::nullopt);
}

// Ends normally even when the save fails, because failureOf turns the exception into a value. It
// does not go through finish(), so outcome_ stays as it was and the result shows in
// mappingFailure_ or mappingSaves_.
Future<void> LedgerConnectionController::savingMapping(std::shared_ptr<LedgerConnectionController> self,
                                                       CadixFinanceLedgerFieldMapping mapping) {
  Future<void> saving = saveLedgerFieldMapping(self->container(), self->connectionId_, std::move(mapping));
  const std::exception_ptr failure = co_await tessarel::platform::failureOf(saving);
  self->busy_ = false;
  if (failure) {
    tessarel::logError("Ledger field mapping save failed: " + tessarel::apiErrorMessageOr(failure));
    self->mappingFailure_ = "Save failed: " + tessarel::apiErrorMessageOr(failure);
  } else {
    // A success leaves no text; a caller can recognise it by comparing this count with the one it
    // saw before.
    ++self->mappingSaves_;
  }
  // Comes last, so listeners find the flag cleared and the result already stored.
  self->changed();
}

// Shares the busy flag with pulls and mapping saves, and is dropped in the same way while one of
// them runs.
Future<void> LedgerConnectionController::disconnect(std::string projectId) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Disconnect the ledger " + connectionId_,
               disconnecting(self<LedgerConnectionController>(), std::move(projectId)));
}

// Passes one and the same future to the save scope, to hold() and to the caller. `what` names the
// write for the scope.
Future<void> LedgerConnectionController::start(std::string what, Future<void> work) {
  tessarel::platform::SaveScope::application().run(std::move(what), work);
  hold(work);
  return work;
}

// Common end of pull and disconnect. Both fields are set before changed(), so a listener that
// calls takeOutcome() at once gets the new outcome and can start another write.
void LedgerConnectionController::finish(Outcome outcome) {
  busy_ = false;
  outcome_ = std::move(outcome);
  changed();
}

Future<void> LedgerConnectionController::pulling(std::shared_ptr<LedgerConnectionController> self) {
  Future<std::string> pulled = pullLedgerPayments(self->container(), self->connectionId_);
  const std::exception_ptr failure = co_await tessarel::platform::failureOf(pulled);
  if (failure) {
    tessarel::logError("Ledger pull payments failed: " + tessarel::apiErrorMessageOr(failure));
    // The text for an unconfirmed pull takes precedence over the general failure text, since the
    // payments may have been applied after all. The `true` marks the outcome as a failure.
    self->finish(
        {unconfirmedText(failure).value_or("Pull payments failed: " + tessarel::apiErrorMessageOr(failure)), true});
  } else {
    // The future has ended without failure here, so get() has a value to return.
    self->finish({pulled.get()});
  }
}

// Works like pulling(), but any failure gets the same prefix, with no separate text for an
// unconfirmed answer. The coroutine holds the controller through `self`, so its members stay valid
// after the await.
Future<void> LedgerConnectionController::disconnecting(std::shared_ptr<LedgerConnectionController> self,
                                                       std::string projectId) {
  Future<void> disconnected = disconnectProjectLedger(self->container(), std::move(projectId), self->connectionId_);
  const std::exception_ptr failure = co_await tessarel::platform::failureOf(disconnected);
  if (failure) {
    tessarel::logError("Ledger disconnect failed: " + tessarel::apiErrorMessageOr(failure));
    self->finish({"Disconnect failed: " + tessarel::apiErrorMessageOr(failure), true});
  } else {
    self->finish({"Ledger disconnected"});
  }
}

}  // namespace cadix
