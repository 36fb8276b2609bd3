#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The links between projects and external accounting ledgers: connections, their field mappings and sync health.
// Read leniently (cadix_finance_json.h) except where a comment says that a field fails the read.

enum class CadixFinanceLedgerProvider { xero, quickBooks, myob };

[[nodiscard]] std::string_view wireValue(CadixFinanceLedgerProvider provider);
[[nodiscard]] std::string_view label(CadixFinanceLedgerProvider provider);
// The label of the provider whose wire value is exactly `wire` (no trimming, case-sensitive); other text unchanged.
[[nodiscard]] std::string labelFor(std::string_view wire);

// How finance records map onto ledger fields: the connection's "settings" document. Keeps the whole document as
// received, so that saving never loses members this client does not know.
struct CadixFinanceLedgerFieldMapping {
  using TrackingValues = std::vector<std::pair<std::string, std::string>>;

  std::string defaultAccountRef;
  std::string defaultTaxRef;
  std::string projectTrackingName;
  std::string projectTrackingValue;
  std::string costTypeTrackingName;
  // One tracking value per cost type, in document order; keys and values trimmed, blank ones dropped.
  TrackingValues costTypeTrackingValues;
  // The document as decoded, an empty object for the empty mapping.
  tessarel::Json rawSettings = tessarel::Json::object();

  // The mapping in a JSON document held as text; blank text, malformed JSON and anything but an object give the
  // empty mapping.
  [[nodiscard]] static CadixFinanceLedgerFieldMapping decode(std::string_view text);
  // The raw document with the six fields set to the current values (empty texts too), as JSON text.
  [[nodiscard]] std::string encode() const;
  // The same raw document with new values.
  [[nodiscard]] CadixFinanceLedgerFieldMapping copyWith(std::string costTypeTrackingName,
                                                        TrackingValues costTypeTrackingValues,
                                                        std::string defaultAccountRef, std::string defaultTaxRef,
                                                        std::string projectTrackingName,
                                                        std::string projectTrackingValue) const;
  [[nodiscard]] bool isConfigured() const;
};

struct CadixFinanceLedgerConnection {
  std::string id;
  // A ledger wire value, shown through labelFor.
  std::string provider = "Ledger";
  std::string status = "DISCONNECTED";
  // "scopes" must be an array or absent: another kind fails the read. Empty texts are dropped.
  std::vector<std::string> scopes;
  // The document travels as JSON text; one sent as an object is read as the same document, so that saving the
  // mapping keeps its members.
  CadixFinanceLedgerFieldMapping settings;
  // The ledger-side organisation the connection writes to.
  std::optional<std::string> tenantRef;
  std::optional<std::string> ownerEmail;
  std::optional<tessarel::DateTime> updatedAt;

  [[nodiscard]] static CadixFinanceLedgerConnection fromJson(const tessarel::Json& json);
  [[nodiscard]] bool isConnected() const;
};

struct CadixFinanceLedgerSyncHealth {
  std::int64_t recordCount = 0;
  std::int64_t pushCount = 0;
  std::int64_t pullCount = 0;
  std::optional<tessarel::DateTime> lastSyncedAt;
  std::optional<tessarel::DateTime> lastPushedAt;
  std::optional<tessarel::DateTime> lastPulledAt;

  [[nodiscard]] static CadixFinanceLedgerSyncHealth fromJson(const tessarel::Json& json);
};

// A row of the company-wide ledger register: the connection and its project, from one object.
struct CadixFinanceCompanyLedgerConnection {
  CadixFinanceLedgerConnection connection;
  std::string projectId;
  std::string projectName;
  CadixFinanceLedgerSyncHealth syncHealth;

  [[nodiscard]] static CadixFinanceCompanyLedgerConnection fromJson(const tessarel::Json& json);
};

// One ledger copy of an invoice.
struct CadixFinanceLedgerSyncRecord {
  std::string id;
  std::string provider;
  std::string ledgerId;
  std::string direction;
  std::optional<tessarel::DateTime> lastSyncedAt;

  [[nodiscard]] static CadixFinanceLedgerSyncRecord fromJson(const tessarel::Json& json);
};

}  // namespace cadix
