/*
 * Reads ledger connections, their sync figures and sync records from JSON, and converts a
 * connection's settings between text and a field mapping. The settings are a JSON document held as
 * text inside the connection, so decode parses them a second time, and encode writes the mapping
 * back over the document it came from. Most members are read through field lists; the scopes and
 * the company record's inner connection are filled in afterwards. The provider names and labels
 * come from one table.
 */
#include "hub/models/cadix_finance_ledger.h"

#include <array>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::findValue;
using tessarel::Json;
using tessarel::recordFields;

// Ties a provider to its wire text and its display name. The views point at literals, so wireValue
// and label can hand them out without copying.
struct LedgerProviderName {
  CadixFinanceLedgerProvider provider;
  std::string_view wire;
  std::string_view label;
};

// A new provider needs a row here: without one, ledgerProviderName gives it the names of the first
// row, and labelFor returns its wire text unchanged.
constexpr std::array<LedgerProviderName, 3> kLedgerProviders = {{
    {CadixFinanceLedgerProvider::xero, "xero", "Xero"},
    {CadixFinanceLedgerProvider::quickBooks, "quickbooks", "QuickBooks"},
    {CadixFinanceLedgerProvider::myob, "myob", "MYOB"},
}};

const LedgerProviderName& ledgerProviderName(CadixFinanceLedgerProvider provider) {
  for (const LedgerProviderName& name : kLedgerProviders) {
    if (name.provider == provider) return name;
  }
  // The function returns a reference and so must name some row, even for an enum value the table
  // does not hold.
  return kLedgerProviders.front();
}

// Anything but an object gives an empty list. A pair is kept only when both sides still have text
// after trimming: {" labour ": "L1", "plant": ""} gives just "labour" with "L1".
CadixFinanceLedgerFieldMapping::TrackingValues trackingValues(const Json* value) {
  CadixFinanceLedgerFieldMapping::TrackingValues values;
  if (!value || !value->is_object()) return values;
  for (const auto& [key, entry] : value->items()) {
    // The key comes as a plain text, and wrapping it in a JSON value lets financeText trim it by
    // the same rule as the entry. It is a named local because financeText takes a pointer.
    const Json keyText = key;
    std::string name = financeText(&keyText);
    std::string text = financeText(&entry);
    if (!name.empty() && !text.empty()) values.emplace_back(std::move(name), std::move(text));
  }
  return values;
}

// An absent key gives no scopes, while another kind than an array makes readArray throw. Elements
// are taken in their text form and not trimmed, so only an entirely empty one is dropped.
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

using LedgerMapping = CadixFinanceLedgerFieldMapping;
// These keys must stay the same as those encode writes, or saved settings would not be read back.
// The raw document is not listed, since decode stores it whole.
constexpr auto kFinanceLedgerFieldMappingFields =
    recordFields(field("defaultAccountRef", &LedgerMapping::defaultAccountRef, financeTextField),
                 field("defaultTaxRef", &LedgerMapping::defaultTaxRef, financeTextField),
                 field("projectTrackingName", &LedgerMapping::projectTrackingName, financeTextField),
                 field("projectTrackingValue", &LedgerMapping::projectTrackingValue, financeTextField),
                 field("costTypeTrackingName", &LedgerMapping::costTypeTrackingName, financeTextField),
                 field("costTypeTrackingValues", &LedgerMapping::costTypeTrackingValues,
                       FinanceValueRule<LedgerMapping::TrackingValues, &trackingValues>{}));

// The settings text of a connection, decoded.
LedgerMapping ledgerSettingsOf(const Json* value) { return LedgerMapping::decode(financeText(value)); }

using LedgerConnection = CadixFinanceLedgerConnection;
// The owner's e-mail is taken from inside the "owner" object. Settings that do not parse as a JSON
// object give an empty mapping, so the rest of the connection is still read. The scopes are not
// listed, as fromJson adds them.
constexpr auto kFinanceLedgerConnectionFields =
    recordFields(field("id", &LedgerConnection::id, financeTextField),
                 field("provider", &LedgerConnection::provider, financeTextField.orElse("Ledger")),
                 field("status", &LedgerConnection::status, financeTextField.orElse("DISCONNECTED")),
                 field("settings", &LedgerConnection::settings, FinanceValueRule<LedgerMapping, &ledgerSettingsOf>{}),
                 field("tenantRef", &LedgerConnection::tenantRef, financeTextField),
                 field("owner", &LedgerConnection::ownerEmail, FinanceNestedFieldRule{"email"}),
                 field("updatedAt", &LedgerConnection::updatedAt, financeDateField));

using LedgerSyncHealth = CadixFinanceLedgerSyncHealth;
constexpr auto kFinanceLedgerSyncHealthFields =
    recordFields(field("recordCount", &LedgerSyncHealth::recordCount, financeIntField),
                 field("pushCount", &LedgerSyncHealth::pushCount, financeIntField),
                 field("pullCount", &LedgerSyncHealth::pullCount, financeIntField),
                 field("lastSyncedAt", &LedgerSyncHealth::lastSyncedAt, financeDateField),
                 field("lastPushedAt", &LedgerSyncHealth::lastPushedAt, financeDateField),
                 field("lastPulledAt", &LedgerSyncHealth::lastPulledAt, financeDateField));

using LedgerCompanyConnection = CadixFinanceCompanyLedgerConnection;
// Lists only what the company record adds. The connection's own members sit at the same level of
// the JSON, and fromJson reads them in a second pass.
constexpr auto kFinanceCompanyLedgerConnectionFields =
    recordFields(field("projectId", &LedgerCompanyConnection::projectId, financeTextField),
                 field("projectName", &LedgerCompanyConnection::projectName, financeTextField),
                 field("syncHealth", &LedgerCompanyConnection::syncHealth, financeRecordField<LedgerSyncHealth>));

using LedgerSyncRecord = CadixFinanceLedgerSyncRecord;
// The provider has no declared fallback here, unlike the "Ledger" of a connection.
constexpr auto kFinanceLedgerSyncRecordFields =
    recordFields(field("id", &LedgerSyncRecord::id, financeTextField),
                 field("provider", &LedgerSyncRecord::provider, financeTextField),
                 field("ledgerId", &LedgerSyncRecord::ledgerId, financeTextField),
                 field("direction", &LedgerSyncRecord::direction, financeTextField),
                 field("lastSyncedAt", &LedgerSyncRecord::lastSyncedAt, financeDateField));

}  // namespace

std::string_view wireValue(CadixFinanceLedgerProvider provider) { return ledgerProviderName(provider).wire; }

std::string_view label(CadixFinanceLedgerProvider provider) { return ledgerProviderName(provider).label; }

// The match is exact: "xero" gives "Xero", while "XERO" or an unknown provider comes back as it
// was passed.
std::string labelFor(std::string_view wire) {
  for (const LedgerProviderName& name : kLedgerProviders) {
    if (name.wire == wire) return std::string(name.label);
  }
  return std::string(wire);
}

// Blank text, text that does not parse and a document that is no object all give an empty mapping,
// so a caller cannot tell them from settings never made.
CadixFinanceLedgerFieldMapping CadixFinanceLedgerFieldMapping::decode(std::string_view text) {
  if (tessarel::trimText(text).empty()) return {};
  std::optional<Json> document = tessarel::parseJsonOrNone(text);
  if (!document || !document->is_object()) return {};
  const Json& json = *document;
  auto mapping = financeRecordOf<kFinanceLedgerFieldMappingFields, CadixFinanceLedgerFieldMapping>(json);
  // Must come after the fields are read, because json refers to the document that is moved from
  // here. Keeping the whole document lets encode preserve keys that have no member.
  mapping.rawSettings = std::move(*document);
  return mapping;
}

// Starts from the kept document, so unknown keys survive: {"region": "north", "defaultTaxRef":
// "T1"} with the tax changed to "T2" still holds the region. The known keys are written even when
// empty, which is how a cleared field replaces its old value.
std::string CadixFinanceLedgerFieldMapping::encode() const {
  Json document = rawSettings.is_object() ? rawSettings : Json::object();
  document["defaultAccountRef"] = defaultAccountRef;
  document["defaultTaxRef"] = defaultTaxRef;
  document["projectTrackingName"] = projectTrackingName;
  document["projectTrackingValue"] = projectTrackingValue;
  document["costTypeTrackingName"] = costTypeTrackingName;
  // Built anew and not merged into the old object, so a pair removed from the mapping also leaves
  // the text. Should a key occur twice in the list, the later pair wins.
  Json values = Json::object();
  for (const auto& [key, value] : costTypeTrackingValues) values[key] = value;
  document["costTypeTrackingValues"] = std::move(values);
  return document.dump();
}

// Replaces every mapped field, so an empty argument clears its field and does not mean unchanged.
// Only the raw document is carried over, which keeps the unknown keys for encode. The parameters
// hide the members of the same name and come in another order than the initialisers; five of them
// are plain strings, so the compiler will not notice a swap.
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

// The raw document does not count: settings that hold only unknown keys read as not configured.
bool CadixFinanceLedgerFieldMapping::isConfigured() const {
  return !defaultAccountRef.empty() || !defaultTaxRef.empty() || !projectTrackingName.empty() ||
         !projectTrackingValue.empty() || !costTypeTrackingName.empty() || !costTypeTrackingValues.empty();
}

CadixFinanceLedgerConnection CadixFinanceLedgerConnection::fromJson(const Json& json) {
  auto connection = financeRecordOf<kFinanceLedgerConnectionFields, CadixFinanceLedgerConnection>(json);
  connection.scopes = scopesOf(json);
  return connection;
}

// Folds case, so "connected" counts too. A missing status was read as DISCONNECTED and gives
// false.
bool CadixFinanceLedgerConnection::isConnected() const { return tessarel::upperText(status) == "CONNECTED"; }

CadixFinanceLedgerSyncHealth CadixFinanceLedgerSyncHealth::fromJson(const Json& json) {
  return financeRecordOf<kFinanceLedgerSyncHealthFields, CadixFinanceLedgerSyncHealth>(json);
}

CadixFinanceCompanyLedgerConnection CadixFinanceCompanyLedgerConnection::fromJson(const Json& json) {
  auto connection = financeRecordOf<kFinanceCompanyLedgerConnectionFields, CadixFinanceCompanyLedgerConnection>(json);
  // Reads the same object again for the connection's members, so the rule that "scopes" must be an
  // array or absent holds here as well.
  connection.connection = CadixFinanceLedgerConnection::fromJson(json);
  return connection;
}

CadixFinanceLedgerSyncRecord CadixFinanceLedgerSyncRecord::fromJson(const Json& json) {
  return financeRecordOf<kFinanceLedgerSyncRecordFields, CadixFinanceLedgerSyncRecord>(json);
}

}  // namespace cadix
