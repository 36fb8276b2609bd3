#include "hub/providers/cadix_finance_advanced_providers.h"

#include <memory>
#include <utility>

#include "hub/models/cadix_finance_json.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::FutureProvider;
using platform::FutureProviderFamily;
using platform::Ref;
using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;

// `call` on the finance client, once the client is there. `call` holds its arguments by value.
template <class T, class Call>
Future<T> viaFinanceApi(Ref ref, Call call) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = ref.watchFuture(cadixFinanceApiProvider);
  std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<T> fetching = call(*api);
  co_return co_await fetching;
}

// A family member bound to `call(api, key)`.
template <class T, class Key, class Call>
FutureProviderFamily<T, Key> boundFamily(std::string name, Call call) {
  return FutureProviderFamily<T, Key>(std::move(name),
                                      [call](Ref& ref, const Key& key) {
                                        return viaFinanceApi<T>(
                                            ref, [call, key](const CadixFinanceApi& api) { return call(api, key); });
                                      })
      .autoDispose(false);
}

template <class T, class Call>
FutureProvider<T> boundProvider(std::string name, Call call) {
  return FutureProvider<T>(std::move(name), [call](Ref& ref) { return viaFinanceApi<T>(ref, call); });
}

// The decoded reply of a GET sent on the shared client once it is there; none for an empty body. A body that is no
// JSON is a FormatError.
Future<std::optional<Json>> getJson(Ref ref, std::string path, std::string operationName) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(path), std::move(operationName));
  const HttpResponse response = co_await sending;
  co_return response.json();
}

Future<CadixOrderPool> loadOrderPool(Ref ref, CadixOrderPoolKey key) {
  const bool forProject = key.projectId && !key.projectId->empty();
  std::string path = forProject ? "/go-api/pm/order-pool" + platform::queryString({{"projectId", *key.projectId}})
                                : std::string("/go-api/finance/order-pool");
  Future<std::optional<Json>> reading = getJson(ref, std::move(path), "getCadixOrderPool");
  const std::optional<Json> reply = co_await reading;
  co_return reply ? CadixOrderPool::fromJson(*reply) : CadixOrderPool{};
}

// The object elements of the array under `key` of an object reply; any other shape is an empty list.
template <class T>
Future<std::vector<T>> loadListUnder(Ref ref, std::string path, std::string key, std::string operationName) {
  Future<std::optional<Json>> reading = getJson(ref, std::move(path), std::move(operationName));
  const std::optional<Json> reply = co_await reading;
  if (!reply || !reply->is_object()) co_return std::vector<T>{};
  const Json* list = tessarel::findValue(*reply, key);
  co_return list && list->is_array() ? financeObjects<T>(list) : std::vector<T>{};
}

Future<std::vector<CadixFinanceBackCostChartEntry>> loadBackCostChart(Ref ref, std::string projectId) {
  // Watched only to be rebuilt once per new load of the invoices (not again when it lands); the chart neither uses
  // them nor fails with them.
  ref.watchFuture(cadixFinanceSupplierInvoicesProvider(projectId)).dropFailure();
  Future<std::optional<Json>> reading =
      getJson(ref, "/go-api/finance/projects/" + platform::encodePathSegment(projectId) + "/back-cost",
              "cadixFinanceBackCostChart");
  const std::optional<Json> reply = co_await reading;
  if (!reply || !reply->is_object()) co_return std::vector<CadixFinanceBackCostChartEntry>{};
  co_return financeObjectsUnder<CadixFinanceBackCostChartEntry>(*reply, "costTypes");
}

Future<BackCostDetail> loadBackCostDetail(Ref ref, std::string projectId) {
  Future<std::optional<Json>> reading =
      getJson(ref, "/go-api/finance/projects/" + platform::encodePathSegment(projectId) + "/back-cost",
              "getCadixFinanceBackCostDetail");
  const std::optional<Json> reply = co_await reading;
  co_return reply ? BackCostDetail::fromJson(*reply) : BackCostDetail{};
}

}  // namespace

std::string toString(const CadixFinanceApprovalStatusKey& key) { return key.invoiceId + "/" + key.projectId; }

std::string toString(const CadixFinanceAuditEventsKey& key) { return key.entityId.value_or("-") + "/" + key.projectId; }

std::string toString(const CadixOrderPoolKey& key) { return key.projectId.value_or("company"); }

const CadixFinanceByText<std::vector<CadixFinanceApprovalRoute>> cadixFinanceApprovalRoutesProvider =
    boundFamily<std::vector<CadixFinanceApprovalRoute>, std::string>(
        "cadixFinanceApprovalRoutesProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listApprovalRoutes(projectId); });

const FutureProviderFamily<CadixFinanceApprovalStatus, CadixFinanceApprovalStatusKey>
    cadixFinanceApprovalStatusProvider = boundFamily<CadixFinanceApprovalStatus, CadixFinanceApprovalStatusKey>(
        "cadixFinanceApprovalStatusProvider", [](const CadixFinanceApi& api, const CadixFinanceApprovalStatusKey& key) {
          return api.approvalStatus(key.projectId, key.invoiceId);
        });

const FutureProviderFamily<std::vector<CadixFinanceAuditEvent>, CadixFinanceAuditEventsKey>
    cadixFinanceAuditEventsProvider = boundFamily<std::vector<CadixFinanceAuditEvent>, CadixFinanceAuditEventsKey>(
        "cadixFinanceAuditEventsProvider", [](const CadixFinanceApi& api, const CadixFinanceAuditEventsKey& key) {
          return api.listAuditEvents(key.projectId, key.entityId.value_or(""));
        });

const CadixFinanceByText<std::vector<CadixFinanceCashflowBucket>> cadixFinanceProjectCashflowProvider =
    boundFamily<std::vector<CadixFinanceCashflowBucket>, std::string>(
        "cadixFinanceProjectCashflowProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.cashflow(projectId); });

const FutureProvider<std::vector<CadixFinanceCashflowBucket>> cadixFinanceCompanyCashflowProvider =
    boundProvider<std::vector<CadixFinanceCashflowBucket>>("cadixFinanceCompanyCashflowProvider",
                                                           [](const CadixFinanceApi& api) { return api.cashflow(); });

const CadixFinanceByText<std::vector<CadixFinanceClaim>> cadixFinanceClaimsProvider =
    boundFamily<std::vector<CadixFinanceClaim>, std::string>(
        "cadixFinanceClaimsProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listClaims(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceRetention>> cadixFinanceRetentionsProvider =
    boundFamily<std::vector<CadixFinanceRetention>, std::string>(
        "cadixFinanceRetentionsProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listRetentions(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceVariation>> cadixFinanceVariationsProvider =
    boundFamily<std::vector<CadixFinanceVariation>, std::string>(
        "cadixFinanceVariationsProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listVariations(projectId); });

const CadixFinanceByText<CadixFinanceBackCost> cadixFinanceBackCostProvider =
    boundFamily<CadixFinanceBackCost, std::string>(
        "cadixFinanceBackCostProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.backCost(projectId); });

const CadixFinanceByText<CadixFinanceForecast> cadixFinanceForecastProvider =
    boundFamily<CadixFinanceForecast, std::string>(
        "cadixFinanceForecastProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.forecast(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceLedgerConnection>> cadixFinanceLedgerConnectionsProvider =
    boundFamily<std::vector<CadixFinanceLedgerConnection>, std::string>(
        "cadixFinanceLedgerConnectionsProvider",
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listLedgerConnections(projectId); });

const FutureProvider<std::vector<CadixFinanceCompanyLedgerConnection>> cadixFinanceCompanyLedgerConnectionsProvider =
    boundProvider<std::vector<CadixFinanceCompanyLedgerConnection>>(
        "cadixFinanceCompanyLedgerConnectionsProvider",
        [](const CadixFinanceApi& api) { return api.companyLedgerConnections(); });

const CadixFinanceByText<std::vector<CadixFinanceLedgerSyncRecord>> cadixFinanceLedgerSyncStatusProvider =
    boundFamily<std::vector<CadixFinanceLedgerSyncRecord>, std::string>(
        "cadixFinanceLedgerSyncStatusProvider",
        [](const CadixFinanceApi& api, const std::string& invoiceId) { return api.ledgerSyncStatus(invoiceId); });

const FutureProvider<std::vector<CadixFinanceProjectInvoice>> cadixFinanceApInboxProvider =
    boundProvider<std::vector<CadixFinanceProjectInvoice>>("cadixFinanceApInboxProvider",
                                                           [](const CadixFinanceApi& api) { return api.apInbox(); });

const FutureProvider<CadixFinanceCommandCenter> cadixFinanceCommandCenterProvider =
    boundProvider<CadixFinanceCommandCenter>("cadixFinanceCommandCenterProvider",
                                             [](const CadixFinanceApi& api) { return api.commandCenter(); });

const FutureProvider<CadixFinanceArRegister> cadixFinanceArRegisterProvider = boundProvider<CadixFinanceArRegister>(
    "cadixFinanceArRegisterProvider", [](const CadixFinanceApi& api) { return api.arRegister(); });

const FutureProviderFamily<CadixOrderPool, CadixOrderPoolKey> cadixOrderPoolProvider =
    FutureProviderFamily<CadixOrderPool, CadixOrderPoolKey>("cadixOrderPoolProvider", [](Ref& ref,
                                                                                         const CadixOrderPoolKey& key) {
      return loadOrderPool(ref, key);
    }).autoDispose(false);

const FutureProvider<std::vector<CadixFinanceReport>> cadixFinanceReportsProvider =
    FutureProvider<std::vector<CadixFinanceReport>>("cadixFinanceReportsProvider", [](Ref& ref) {
      return loadListUnder<CadixFinanceReport>(ref, "/go-api/finance/reports", "reports", "listCadixFinanceReports");
    });

const FutureProvider<std::vector<CadixRatePattern>> cadixRatePatternsProvider =
    FutureProvider<std::vector<CadixRatePattern>>("cadixRatePatternsProvider", [](Ref& ref) {
      return loadListUnder<CadixRatePattern>(ref, "/go-api/finance/back-cost/patterns", "patterns",
                                             "getCadixRatePatterns");
    });

const CadixFinanceByText<std::vector<CadixFinanceBackCostChartEntry>> cadixFinanceBackCostChartProvider =
    CadixFinanceByText<std::vector<CadixFinanceBackCostChartEntry>>(
        "cadixFinanceBackCostChartProvider",
        [](Ref& ref, const std::string& projectId) { return loadBackCostChart(ref, projectId); })
        .autoDispose(false);

const CadixFinanceByText<BackCostDetail> backCostDetailProvider =
    CadixFinanceByText<BackCostDetail>("backCostDetailProvider", [](Ref& ref, const std::string& projectId) {
      return loadBackCostDetail(ref, projectId);
    }).autoDispose(false);

void invalidateCadixFinanceAdvanced(platform::ProviderContainer& container, const std::string& projectId) {
  container.invalidate(cadixFinanceApprovalRoutesProvider(projectId));
  container.invalidate(cadixFinanceForecastProvider(projectId));
  container.invalidate(cadixFinanceBackCostProvider(projectId));
  container.invalidate(cadixFinanceVariationsProvider(projectId));
  container.invalidate(cadixFinanceRetentionsProvider(projectId));
  container.invalidate(cadixFinanceClaimsProvider(projectId));
  container.invalidate(cadixFinanceLedgerConnectionsProvider(projectId));
  container.invalidate(cadixFinanceProjectCashflowProvider(projectId));
}

void invalidateCadixFinanceApprovalRoutes(platform::ProviderContainer& container, const std::string& projectId) {
  container.invalidate(cadixFinanceApprovalRoutesProvider(projectId));
}

}  // namespace cadix
