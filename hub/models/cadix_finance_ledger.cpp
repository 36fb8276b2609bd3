#include "hub/models/cadix_finance_ledger.h"

#include <array>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::findValue;
using tessarel::Json;

struct LedgerProviderName {
  CadixFinanceLedgerProvider provider;
  std::string_view wire;
  std::string_view label;
};

constexpr std::array<LedgerProviderName, 3> kLedgerProviders = {{
    {CadixFinanceLedgerProvider::xero, "xero", "Xero"},
    {CadixFinanceLedgerProvider::quickBooks, "quickbooks", "QuickBooks"},
    {CadixFinanceLedgerProvider::myob, "myob", "MYOB"},
}};

const LedgerProviderName& ledgerProviderName(CadixFinanceLedgerProvider provider) {
  for (const LedgerProviderName& name : kLedgerProviders) {
    if (name.provider == provider) return name;
  }
  return kLedgerProviders.front();
}

CadixFinanceLedgerFieldMapping::TrackingValues trackingValues(const Json* value) {
  CadixFinanceLedgerFieldMapping::TrackingValues values;
  if (!value || !value->is_object()) return values;
  for (const auto& [key, entry] : value->items()) {
    const Json keyText = key;
    std::string name = financeText(&keyText);
    std::string text = financeText(&entry);
    if (!name.empty() && !text.empty()) values.emplace_back(std::move(name), std::move(text));
  }
  return values;
}

std::vector<std::string> scopesOf(const Json& json) {
  std::vector<std::string> scopes;
  if (const Json* array = tessarel::readArray(json, "scopes")) {
    for (const Json& element : *array) {
      std::string scope = tessarel::jsonTextForm(element);
      if (!scope.empty()) scopes.push_back(std::move(scope));
    }
  }
  return scopes;
}

}  // namespace

std::string_view wireValue(CadixFinanceLedgerProvider provider) { return ledgerProviderName(provider).wire; }

std::string_view label(CadixFinanceLedgerProvider provider) { return ledgerProviderName(provider).label; }

std::string labelFor(std::string_view wire) {
  for (const LedgerProviderName& name : kLedgerProviders) {
    if (name.wire == wire) return std::string(name.label);
  }
  return std::string(wire);
}

CadixFinanceLedgerFieldMapping CadixFinanceLedgerFieldMapping::decode(std::string_view text) {
  if (tessarel::trimText(text).empty()) return {};
  std::optional<Json> document = tessarel::parseJsonOrNone(text);
  if (!document || !document->is_object()) return {};
  const Json& json = *document;
  CadixFinanceLedgerFieldMapping mapping{
      .defaultAccountRef = financeText(findValue(json, "defaultAccountRef")),
      .defaultTaxRef = financeText(findValue(json, "defaultTaxRef")),
      .projectTrackingName = financeText(findValue(json, "projectTrackingName")),
      .projectTrackingValue = financeText(findValue(json, "projectTrackingValue")),
      .costTypeTrackingName = financeText(findValue(json, "costTypeTrackingName")),
      .costTypeTrackingValues = trackingValues(findValue(json, "costTypeTrackingValues")),
  };
  mapping.rawSettings = std::move(*document);
  return mapping;
}

std::string CadixFinanceLedgerFieldMapping::encode() const {
  Json document = rawSettings.is_object() ? rawSettings : Json::object();
  document["defaultAccountRef"] = defaultAccountRef;
  document["defaultTaxRef"] = defaultTaxRef;
  document["projectTrackingName"] = projectTrackingName;
  document["projectTrackingValue"] = projectTrackingValue;
  document["costTypeTrackingName"] = costTypeTrackingName;
  Json values = Json::object();
  for (const auto& [key, value] : costTypeTrackingValues) values[key] = value;
  document["costTypeTrackingValues"] = std::move(values);
  return document.dump();
}

CadixFinanceLedgerFieldMapping CadixFinanceLedgerFieldMapping::copyWith(
    std::string costTypeTrackingName, TrackingValues costTypeTrackingValues, std::string defaultAccountRef,
    std::string defaultTaxRef, std::string projectTrackingName, std::string projectTrackingValue) const {
  return {.defaultAccountRef = std::move(defaultAccountRef),
          .defaultTaxRef = std::move(defaultTaxRef),
          .projectTrackingName = std::move(projectTrackingName),
          .projectTrackingValue = std::move(projectTrackingValue),
          .costTypeTrackingName = std::move(costTypeTrackingName),
          .costTypeTrackingValues = std::move(costTypeTrackingValues),
          .rawSettings = rawSettings};
}

bool CadixFinanceLedgerFieldMapping::isConfigured() const {
  return !defaultAccountRef.empty() || !defaultTaxRef.empty() || !projectTrackingName.empty() ||
         !projectTrackingValue.empty() || !costTypeTrackingName.empty() || !costTypeTrackingValues.empty();
}

CadixFinanceLedgerConnection CadixFinanceLedgerConnection::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .provider = financeText(findValue(json, "provider"), "Ledger"),
          .status = financeText(findValue(json, "status"), "DISCONNECTED"),
          .scopes = scopesOf(json),
          .settings = CadixFinanceLedgerFieldMapping::decode(financeText(findValue(json, "settings"))),
          .tenantRef = financeTextOrNull(findValue(json, "tenantRef")),
          .ownerEmail = financeNestedField(findValue(json, "owner"), "email"),
          .updatedAt = financeDate(findValue(json, "updatedAt"))};
}

bool CadixFinanceLedgerConnection::isConnected() const { return tessarel::upperText(status) == "CONNECTED"; }

CadixFinanceLedgerSyncHealth CadixFinanceLedgerSyncHealth::fromJson(const Json& json) {
  return {.recordCount = financeInt(findValue(json, "recordCount")),
          .pushCount = financeInt(findValue(json, "pushCount")),
          .pullCount = financeInt(findValue(json, "pullCount")),
          .lastSyncedAt = financeDate(findValue(json, "lastSyncedAt")),
          .lastPushedAt = financeDate(findValue(json, "lastPushedAt")),
          .lastPulledAt = financeDate(findValue(json, "lastPulledAt"))};
}

CadixFinanceCompanyLedgerConnection CadixFinanceCompanyLedgerConnection::fromJson(const Json& json) {
  const Json* health = financeObjectOrNull(findValue(json, "syncHealth"));
  return {.connection = CadixFinanceLedgerConnection::fromJson(json),
          .projectId = financeText(findValue(json, "projectId")),
          .projectName = financeText(findValue(json, "projectName")),
          .syncHealth = health ? CadixFinanceLedgerSyncHealth::fromJson(*health) : CadixFinanceLedgerSyncHealth{}};
}

CadixFinanceLedgerSyncRecord CadixFinanceLedgerSyncRecord::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .provider = financeText(findValue(json, "provider")),
          .ledgerId = financeText(findValue(json, "ledgerId")),
          .direction = financeText(findValue(json, "direction")),
          .lastSyncedAt = financeDate(findValue(json, "lastSyncedAt"))};
}

}  // namespace cadix
