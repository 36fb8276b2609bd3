#include "hub/providers/ledger_registry_controller.h"

#include <algorithm>
#include <memory>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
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

std::string ledgerConnectionCountText(std::size_t count) {
  return count == 1 ? "1 connection" : std::to_string(count) + " connections";
}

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

Future<std::int64_t> pullLedgerPayments(ProviderContainer& container, std::string connectionId) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<tessarel::Json> pulling = api->pullLedgerPayments(connectionId);
  const tessarel::Json reply = co_await pulling;
  const std::int64_t applied = ledgerPaymentsApplied(reply);
  tessarel::logInfo("Pulled " + std::to_string(applied) + " ledger payments");
  tessarel::platform::publishChange(container, {record_kind::ledgerConnection, connectionId});
  // The payments it applied, and the invoices they paid.
  if (applied > 0) {
    tessarel::platform::publishChange(container, {record_kind::payment, ""});
    tessarel::platform::publishChange(container, {record_kind::invoice, ""});
  }
  co_return applied;
}

Future<void> saveLedgerFieldMapping(ProviderContainer& container, std::string connectionId,
                                    CadixFinanceLedgerFieldMapping mapping) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container.future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<tessarel::Json> saving = api->updateLedgerFieldMapping(connectionId, std::move(mapping));
  (void)co_await saving;
  tessarel::logInfo("Saved ledger field mapping " + connectionId);
  tessarel::platform::publishChange(container, {record_kind::ledgerConnection, connectionId});
}

const tessarel::platform::NotifierProviderFamily<LedgerConnectionController, std::string>
    ledgerConnectionControllerProvider("ledgerConnectionControllerProvider");

LedgerConnectionController::LedgerConnectionController(std::string connectionId)
    : connectionId_(std::move(connectionId)) {}

std::optional<LedgerConnectionController::Outcome> LedgerConnectionController::takeOutcome() {
  return std::exchange(outcome_, std::nullopt);
}

Future<void> LedgerConnectionController::pullPayments() {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Pull the ledger payments of " + connectionId_, pulling(self<LedgerConnectionController>()));
}

Future<void> LedgerConnectionController::disconnect(std::string projectId) {
  if (busy_) return Future<void>::ready();
  busy_ = true;
  changed();
  return start("Disconnect the ledger " + connectionId_,
               disconnecting(self<LedgerConnectionController>(), std::move(projectId)));
}

Future<void> LedgerConnectionController::start(std::string what, Future<void> work) {
  tessarel::platform::SaveScope::application().run(std::move(what), work);
  hold(work);
  return work;
}

void LedgerConnectionController::finish(Outcome outcome) {
  busy_ = false;
  outcome_ = std::move(outcome);
  changed();
}

Future<void> LedgerConnectionController::pulling(std::shared_ptr<LedgerConnectionController> self) {
  Future<std::int64_t> pulled = pullLedgerPayments(self->container(), self->connectionId_);
  const std::exception_ptr failure = co_await tessarel::platform::failureOf(pulled);
  if (failure) {
    tessarel::logError("Ledger pull payments failed: " + tessarel::apiErrorMessageOr(failure));
    self->finish({"Pull payments failed: " + tessarel::apiErrorMessageOr(failure), true});
  } else {
    self->finish({ledgerPaymentsAppliedText(pulled.get())});
  }
}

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
