#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_ledger.h"
#include "hub/models/cadix_finance_records.h"
#include "hub/models/finance/back_cost_detail.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The keys of the finance families that take more than a project id.
struct CadixFinanceApprovalStatusKey {
  std::string invoiceId;
  std::string projectId;

  friend bool operator==(const CadixFinanceApprovalStatusKey&, const CadixFinanceApprovalStatusKey&) = default;
};
struct CadixFinanceAuditEventsKey {
  std::optional<std::string> entityId;
  std::string projectId;

  friend bool operator==(const CadixFinanceAuditEventsKey&, const CadixFinanceAuditEventsKey&) = default;
};
// None (or an empty id) is the company's pool.
struct CadixOrderPoolKey {
  std::optional<std::string> projectId;

  friend bool operator==(const CadixOrderPoolKey&, const CadixOrderPoolKey&) = default;
};

// "inv-1/p1", "-/p1" (no entity), "company" and "p1": what a member prints inside its name.
[[nodiscard]] std::string toString(const CadixFinanceApprovalStatusKey& key);
[[nodiscard]] std::string toString(const CadixFinanceAuditEventsKey& key);
[[nodiscard]] std::string toString(const CadixOrderPoolKey& key);

}  // namespace cadix

template <>
struct std::hash<cadix::CadixFinanceApprovalStatusKey> {
  std::size_t operator()(const cadix::CadixFinanceApprovalStatusKey& key) const noexcept {
    return std::hash<std::string>()(key.invoiceId) * 31 ^ std::hash<std::string>()(key.projectId);
  }
};
template <>
struct std::hash<cadix::CadixFinanceAuditEventsKey> {
  std::size_t operator()(const cadix::CadixFinanceAuditEventsKey& key) const noexcept {
    return (std::hash<std::string>()(key.entityId.value_or("")) * 31 + (key.entityId ? 1u : 0u)) ^
           std::hash<std::string>()(key.projectId);
  }
};
template <>
struct std::hash<cadix::CadixOrderPoolKey> {
  std::size_t operator()(const cadix::CadixOrderPoolKey& key) const noexcept {
    return std::hash<std::string>()(key.projectId.value_or("")) ^ (key.projectId ? 1u : 0u);
  }
};

namespace cadix {

// The finance centre's and the project money views' reads beyond a project's basic lists. Every family member is
// kept for the life of the container and fetched again after a change of what it shows (the change hub: a list its
// kind, a sum or summary the kinds it sums, a record's status or trail that record); a failure stays as its error
// state. Each waits for the shared HTTP client (through cadixFinanceApiProvider or directly) and is rebuilt with a
// new one.

// A family keyed by one id: a project's, unless a comment names another.
template <class T>
using CadixFinanceByText = tessarel::platform::FutureProviderFamily<T, std::string>;

// Bound to one CadixFinanceApi call each, yielding its result unchanged (its path and reply rules).
extern const CadixFinanceByText<std::vector<CadixFinanceApprovalRoute>> cadixFinanceApprovalRoutesProvider;
extern const tessarel::platform::FutureProviderFamily<CadixFinanceApprovalStatus, CadixFinanceApprovalStatusKey>
    cadixFinanceApprovalStatusProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceAuditEvent>, CadixFinanceAuditEventsKey>
    cadixFinanceAuditEventsProvider;
extern const CadixFinanceByText<std::vector<CadixFinanceCashflowBucket>> cadixFinanceProjectCashflowProvider;
extern const tessarel::platform::FutureProvider<std::vector<CadixFinanceCashflowBucket>>
    cadixFinanceCompanyCashflowProvider;
extern const CadixFinanceByText<std::vector<CadixFinanceClaim>> cadixFinanceClaimsProvider;
extern const CadixFinanceByText<std::vector<CadixFinanceRetention>> cadixFinanceRetentionsProvider;
extern const CadixFinanceByText<std::vector<CadixFinanceVariation>> cadixFinanceVariationsProvider;
extern const CadixFinanceByText<CadixFinanceBackCost> cadixFinanceBackCostProvider;
extern const CadixFinanceByText<CadixFinanceForecast> cadixFinanceForecastProvider;
extern const CadixFinanceByText<std::vector<CadixFinanceLedgerConnection>> cadixFinanceLedgerConnectionsProvider;
extern const tessarel::platform::FutureProvider<std::vector<CadixFinanceCompanyLedgerConnection>>
    cadixFinanceCompanyLedgerConnectionsProvider;
// Keyed by invoice id.
extern const CadixFinanceByText<std::vector<CadixFinanceLedgerSyncRecord>> cadixFinanceLedgerSyncStatusProvider;
extern const tessarel::platform::FutureProvider<std::vector<CadixFinanceProjectInvoice>> cadixFinanceApInboxProvider;
extern const tessarel::platform::FutureProvider<CadixFinanceCommandCenter> cadixFinanceCommandCenterProvider;
extern const tessarel::platform::FutureProvider<CadixFinanceArRegister> cadixFinanceArRegisterProvider;

// The materials waiting to be ordered, across projects or for one: a reply that is no object is the empty pool.
extern const tessarel::platform::FutureProviderFamily<CadixOrderPool, CadixOrderPoolKey> cadixOrderPoolProvider;
// Company reports under "reports" and rate patterns under "patterns": any other shape is an empty list.
extern const tessarel::platform::FutureProvider<std::vector<CadixFinanceReport>> cadixFinanceReportsProvider;
extern const tessarel::platform::FutureProvider<std::vector<CadixRatePattern>> cadixRatePatternsProvider;
// The back cost by cost type, as the backend computed it. Watches the project's supplier invoices, so it is
// fetched again whenever they are invalidated while something watches it.
extern const CadixFinanceByText<std::vector<CadixFinanceBackCostChartEntry>> cadixFinanceBackCostChartProvider;
// The back-cost section's own read of the same path, "getCadixFinanceBackCostDetail": an empty body or a reply that
// is no object is the empty detail.
extern const CadixFinanceByText<BackCostDetail> backCostDetailProvider;

}  // namespace cadix
