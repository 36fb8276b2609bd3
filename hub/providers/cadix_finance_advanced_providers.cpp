/*
 * Defines the finance providers, most of them one call on the finance client wrapped by
 * boundFamily(), boundProjectFamily() or boundProvider(). The others send a GET through getJson()
 * and decode the reply here, where an empty body gives an empty result, not an error. A provider
 * that follows record kinds registers them in its callback before the load starts. The loads reach
 * their client through a watch, so a new client starts them again.
 */
#include "hub/providers/cadix_finance_advanced_providers.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_json.h"
#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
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
  // This frame shares ownership of the client until the request ends, so the reference handed to
  // `call` stays valid across the second wait even if the provider replaces its client meanwhile.
  std::shared_ptr<CadixFinanceApi> api = co_await reading;
  Future<T> fetching = call(*api);
  co_return co_await fetching;
}

// A family member bound to `call(api, key)`, following the changes `follow(ref, key)` names.
template <class T, class Key, class Follow, class Call>
FutureProviderFamily<T, Key> boundFamily(std::string name, Follow follow, Call call) {
  // Copies `follow` and `call` into the provider's callback, which runs long after this function
  // has returned. With autoDispose off, a member keeps its value while nothing watches it.
  return FutureProviderFamily<T, Key>(std::move(name),
                                      [follow, call](Ref& ref, const Key& key) {
                                        // Runs on each build and ahead of the request, so a change
                                        // published while the request is under way is already
                                        // followed.
                                        follow(ref, key);
                                        // The key is copied into the inner lambda, because the
                                        // lambda is first called after the wait for the client,
                                        // when the reference to the key may no longer hold.
                                        return viaFinanceApi<T>(
                                            ref, [call, key](const CadixFinanceApi& api) { return call(api, key); });
                                      })
      .autoDispose(false);
}

// A project's list bound to `call(api, projectId)`, following every change of `kinds`.
template <class T, class Call>
FutureProviderFamily<T, std::string> boundProjectFamily(std::string name, std::initializer_list<const char*> kinds,
                                                        Call call) {
  // Copies the kinds into a vector, since the array behind an initializer_list ends with the
  // caller's statement while the callback needs it on each build. Only the pointers are copied, so
  // the names must live as long as the provider, as constants do.
  return boundFamily<T, std::string>(
      std::move(name),
      [kinds = std::vector<const char*>(kinds)](Ref& ref, const std::string&) {
        // Follows the kind without a record or project id: a claim changed in one project also
        // rebuilds the claims loaded for another.
        for (const char* kind : kinds) platform::rebuildOnChange(ref, kind);
      },
      call);
}

// The counterpart of boundProjectFamily() for data without a key: `call` gets the client alone,
// and the kinds are copied for the same reason.
template <class T, class Call>
FutureProvider<T> boundProvider(std::string name, std::initializer_list<const char*> kinds, Call call) {
  return FutureProvider<T>(std::move(name), [kinds = std::vector<const char*>(kinds), call](Ref& ref) {
    for (const char* kind : kinds) platform::rebuildOnChange(ref, kind);
    return viaFinanceApi<T>(ref, call);
  });
}

// The decoded reply of a GET sent on the shared client once it is there; none for an empty body. A body that is no
// JSON is a FormatError.
Future<std::optional<Json>> getJson(Ref ref, std::string path, std::string operationName) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(path), std::move(operationName));
  // An error of the client's load or of the request is thrown at its wait and ends the calling
  // loader too, so the empty results the loaders build stand for an empty or unfitting reply,
  // never for a failed request.
  const HttpResponse response = co_await sending;
  co_return response.json();
}

Future<CadixOrderPool> loadOrderPool(Ref ref, CadixOrderPoolKey key) {
  // An id that is present but empty counts as none. A key with "p7" asks the pm path with
  // projectId=p7, while a key without an id asks the finance path, which takes no query.
  const bool forProject = key.projectId && !key.projectId->empty();
  std::string path = forProject ? "/go-api/pm/order-pool" + platform::queryString({{"projectId", *key.projectId}})
                                : std::string("/go-api/finance/order-pool");
  Future<std::optional<Json>> reading = getJson(ref, std::move(path), "getCadixOrderPool");
  const std::optional<Json> reply = co_await reading;
  // Without a body the pool is a default one; a reply of whatever JSON shape is left to fromJson()
  // to judge.
  co_return reply ? CadixOrderPool::fromJson(*reply) : CadixOrderPool{};
}

// The object elements of the array under `key` of an object reply; any other shape is an empty list.
template <class T>
Future<std::vector<T>> loadListUnder(Ref ref, std::string path, std::string key, std::string operationName) {
  Future<std::optional<Json>> reading = getJson(ref, std::move(path), std::move(operationName));
  const std::optional<Json> reply = co_await reading;
  // The shape is checked before the lookup, as only an object has keys to search.
  if (!reply || !reply->is_object()) co_return std::vector<T>{};
  const Json* list = tessarel::findValue(*reply, key);
  // The pointer is null when the key is missing, so it is tested first. A reply {"reports": {}}
  // has the key but no array and gives an empty list.
  co_return list && list->is_array() ? financeObjects<T>(list) : std::vector<T>{};
}

Future<std::vector<CadixFinanceBackCostChartEntry>> loadBackCostChart(Ref ref, std::string projectId) {
  // Watched only to be rebuilt once per new load of the invoices (not again when it lands); the chart neither uses
  // them nor fails with them.
  ref.watchFuture(cadixFinanceSupplierInvoicesProvider(projectId)).dropFailure();
  // The id is encoded as one path segment, so that a slash in it cannot split the path and address
  // something else.
  Future<std::optional<Json>> reading =
      getJson(ref, "/go-api/finance/projects/" + platform::encodePathSegment(projectId) + "/back-cost",
              "cadixFinanceBackCostChart");
  const std::optional<Json> reply = co_await reading;
  if (!reply || !reply->is_object()) co_return std::vector<CadixFinanceBackCostChartEntry>{};
  // Takes only the "costTypes" entries; loadBackCostDetail() asks the same path and decodes the
  // whole reply.
  co_return financeObjectsUnder<CadixFinanceBackCostChartEntry>(*reply, "costTypes");
}

// Sends its own request, under its own operation name, although loadBackCostChart() reads the same
// path: the two share no reply. Unlike the chart it watches no invoices here, as its provider
// follows the record kinds itself.
Future<BackCostDetail> loadBackCostDetail(Ref ref, std::string projectId) {
  Future<std::optional<Json>> reading =
      getJson(ref, "/go-api/finance/projects/" + platform::encodePathSegment(projectId) + "/back-cost",
              "getCadixFinanceBackCostDetail");
  const std::optional<Json> reply = co_await reading;
  co_return reply ? BackCostDetail::fromJson(*reply) : BackCostDetail{};
}

}  // namespace

// Joins both ids, since neither alone tells two keys apart: invoice "i1" in project "p1" reads
// "i1/p1".
std::string toString(const CadixFinanceApprovalStatusKey& key) { return key.invoiceId + "/" + key.projectId; }

// The dash fills the place of a missing entity, so the whole trail of project "p1" reads "-/p1"
// and the trail of record "v1" reads "v1/p1".
std::string toString(const CadixFinanceAuditEventsKey& key) { return key.entityId.value_or("-") + "/" + key.projectId; }

// A key without a project id reads "company", one with "p7" reads "p7".
std::string toString(const CadixOrderPoolKey& key) { return key.projectId.value_or("company"); }

const CadixFinanceByText<std::vector<CadixFinanceApprovalRoute>> cadixFinanceApprovalRoutesProvider =
    boundProjectFamily<std::vector<CadixFinanceApprovalRoute>>(
        "cadixFinanceApprovalRoutesProvider", {record_kind::approvalRoute},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listApprovalRoutes(projectId); });

const FutureProviderFamily<CadixFinanceApprovalStatus, CadixFinanceApprovalStatusKey>
    cadixFinanceApprovalStatusProvider = boundFamily<CadixFinanceApprovalStatus, CadixFinanceApprovalStatusKey>(
        "cadixFinanceApprovalStatusProvider",
        [](const Ref& ref, const CadixFinanceApprovalStatusKey& key) {
          // The invoice is followed by its own id, so changes to other invoices leave this status
          // alone. Routes are followed without an id, because the key names none: a change to one
          // rebuilds each loaded status.
          platform::rebuildOnChange(ref, record_kind::invoice, key.invoiceId);
          platform::rebuildOnChange(ref, record_kind::approvalRoute);
        },
        [](const CadixFinanceApi& api, const CadixFinanceApprovalStatusKey& key) {
          // The project goes first here, while the key's text form puts the invoice first. Both
          // are strings, so swapped arguments would still compile.
          return api.approvalStatus(key.projectId, key.invoiceId);
        });

const FutureProviderFamily<std::vector<CadixFinanceAuditEvent>, CadixFinanceAuditEventsKey>
    cadixFinanceAuditEventsProvider = boundFamily<std::vector<CadixFinanceAuditEvent>, CadixFinanceAuditEventsKey>(
        "cadixFinanceAuditEventsProvider",
        // The trail of one record follows that record, whichever kind it is; the project's whole trail every record
        // it tells of.
        [](const Ref& ref, const CadixFinanceAuditEventsKey& key) {
          for (const char* kind : {record_kind::invoice, record_kind::variation, record_kind::purchaseOrder}) {
            // The key does not say what kind of record its id belongs to, so the id is followed
            // under all three kinds. For "v1" that is invoice v1, variation v1 and purchase order
            // v1, of which only the kind that really has the id will report a change.
            platform::rebuildOnChange(ref, kind, key.entityId.value_or(""));
          }
        },
        [](const CadixFinanceApi& api, const CadixFinanceAuditEventsKey& key) {
          return api.listAuditEvents(key.projectId, key.entityId.value_or(""));
        });

// Follows payments as well as invoices, since a payment can be published without a change to the
// invoice kind; with invoices alone the buckets would stay as they were.
const CadixFinanceByText<std::vector<CadixFinanceCashflowBucket>> cadixFinanceProjectCashflowProvider =
    boundProjectFamily<std::vector<CadixFinanceCashflowBucket>>(
        "cadixFinanceProjectCashflowProvider", {record_kind::invoice, record_kind::payment},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.cashflow(projectId); });

// The same client method without a project id, hence a plain provider with a single value and not
// a family. It follows the same two kinds as the project's cashflow, and the two lists should be
// kept in step.
const FutureProvider<std::vector<CadixFinanceCashflowBucket>> cadixFinanceCompanyCashflowProvider =
    boundProvider<std::vector<CadixFinanceCashflowBucket>>("cadixFinanceCompanyCashflowProvider",
                                                           {record_kind::invoice, record_kind::payment},
                                                           [](const CadixFinanceApi& api) { return api.cashflow(); });

const CadixFinanceByText<std::vector<CadixFinanceClaim>> cadixFinanceClaimsProvider =
    boundProjectFamily<std::vector<CadixFinanceClaim>>(
        "cadixFinanceClaimsProvider", {record_kind::claim},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listClaims(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceRetention>> cadixFinanceRetentionsProvider =
    boundProjectFamily<std::vector<CadixFinanceRetention>>(
        "cadixFinanceRetentionsProvider", {record_kind::retention},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listRetentions(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceVariation>> cadixFinanceVariationsProvider =
    boundProjectFamily<std::vector<CadixFinanceVariation>>(
        "cadixFinanceVariationsProvider", {record_kind::variation},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listVariations(projectId); });

// Follows the same two kinds as backCostDetailProvider, so that both views of a project's back
// cost reload on the same changes.
const CadixFinanceByText<CadixFinanceBackCost> cadixFinanceBackCostProvider = boundProjectFamily<CadixFinanceBackCost>(
    "cadixFinanceBackCostProvider", {record_kind::invoice, record_kind::purchaseOrder},
    [](const CadixFinanceApi& api, const std::string& projectId) { return api.backCost(projectId); });

// The forecast reloads on its own records and on the invoices, orders and variations. A kind left
// out of this list would leave a loaded forecast standing after such a change, as the members are
// kept and not loaded again on the next watch.
const CadixFinanceByText<CadixFinanceForecast> cadixFinanceForecastProvider = boundProjectFamily<CadixFinanceForecast>(
    "cadixFinanceForecastProvider",
    {record_kind::forecast, record_kind::invoice, record_kind::purchaseOrder, record_kind::variation},
    [](const CadixFinanceApi& api, const std::string& projectId) { return api.forecast(projectId); });

const CadixFinanceByText<std::vector<CadixFinanceLedgerConnection>> cadixFinanceLedgerConnectionsProvider =
    boundProjectFamily<std::vector<CadixFinanceLedgerConnection>>(
        "cadixFinanceLedgerConnectionsProvider", {record_kind::ledgerConnection},
        [](const CadixFinanceApi& api, const std::string& projectId) { return api.listLedgerConnections(projectId); });

// Shares its record kind with the per-project connections above, so one published connection
// change reloads both.
const FutureProvider<std::vector<CadixFinanceCompanyLedgerConnection>> cadixFinanceCompanyLedgerConnectionsProvider =
    boundProvider<std::vector<CadixFinanceCompanyLedgerConnection>>(
        "cadixFinanceCompanyLedgerConnectionsProvider", {record_kind::ledgerConnection},
        [](const CadixFinanceApi& api) { return api.companyLedgerConnections(); });

// The key is an invoice id here, although the type is the one used with project ids elsewhere; a
// project id would compile as well. It is built with boundFamily() directly because
// boundProjectFamily() ignores the key when following changes, and this one narrows them to its
// invoice.
const CadixFinanceByText<std::vector<CadixFinanceLedgerSyncRecord>> cadixFinanceLedgerSyncStatusProvider =
    boundFamily<std::vector<CadixFinanceLedgerSyncRecord>, std::string>(
        "cadixFinanceLedgerSyncStatusProvider",
        [](const Ref& ref, const std::string& invoiceId) {
          platform::rebuildOnChange(ref, record_kind::invoice, invoiceId);
        },
        [](const CadixFinanceApi& api, const std::string& invoiceId) { return api.ledgerSyncStatus(invoiceId); });

const FutureProvider<std::vector<CadixFinanceProjectInvoice>> cadixFinanceApInboxProvider =
    boundProvider<std::vector<CadixFinanceProjectInvoice>>("cadixFinanceApInboxProvider", {record_kind::invoice},
                                                           [](const CadixFinanceApi& api) { return api.apInbox(); });

// One value for the whole company view, so it follows each of the three kinds without an id: a
// change to a single invoice, payment or order fetches it all again.
const FutureProvider<CadixFinanceCommandCenter> cadixFinanceCommandCenterProvider =
    boundProvider<CadixFinanceCommandCenter>("cadixFinanceCommandCenterProvider",
                                             {record_kind::invoice, record_kind::payment, record_kind::purchaseOrder},
                                             [](const CadixFinanceApi& api) { return api.commandCenter(); });

// Follows claims besides invoices and payments, so a published claim change refreshes the register
// even when no invoice was touched.
const FutureProvider<CadixFinanceArRegister> cadixFinanceArRegisterProvider = boundProvider<CadixFinanceArRegister>(
    "cadixFinanceArRegisterProvider", {record_kind::invoice, record_kind::payment, record_kind::claim},
    [](const CadixFinanceApi& api) { return api.arRegister(); });

// The callback narrows nothing by project, so one purchase-order change reloads the company's pool
// and each loaded project's pool alike.
const FutureProviderFamily<CadixOrderPool, CadixOrderPoolKey> cadixOrderPoolProvider =
    FutureProviderFamily<CadixOrderPool, CadixOrderPoolKey>("cadixOrderPoolProvider", [](Ref& ref,
                                                                                         const CadixOrderPoolKey& key) {
      // A consolidation raises a purchase order of the pool's lines, and an order deleted returns them.
      platform::rebuildOnChange(ref, record_kind::purchaseOrder);
      return loadOrderPool(ref, key);
    }).autoDispose(false);

// Written out instead of using boundProvider(), because the list is decoded from a raw reply and
// does not come from a method of the finance client.
const FutureProvider<std::vector<CadixFinanceReport>> cadixFinanceReportsProvider =
    FutureProvider<std::vector<CadixFinanceReport>>("cadixFinanceReportsProvider", [](Ref& ref) {
      platform::rebuildOnChange(ref, record_kind::financeReport);
      return loadListUnder<CadixFinanceReport>(ref, "/go-api/finance/reports", "reports", "listCadixFinanceReports");
    });

// Follows no record kind, so a published change does not refresh the patterns; a new HTTP client
// does, through the watch inside getJson().
const FutureProvider<std::vector<CadixRatePattern>> cadixRatePatternsProvider =
    FutureProvider<std::vector<CadixRatePattern>>("cadixRatePatternsProvider", [](Ref& ref) {
      return loadListUnder<CadixRatePattern>(ref, "/go-api/finance/back-cost/patterns", "patterns",
                                             "getCadixRatePatterns");
    });

// No kind is registered here because the refresh comes from the supplier invoices that
// loadBackCostChart() watches. Removing that watch would leave the chart without a reaction to
// invoice changes.
const CadixFinanceByText<std::vector<CadixFinanceBackCostChartEntry>> cadixFinanceBackCostChartProvider =
    CadixFinanceByText<std::vector<CadixFinanceBackCostChartEntry>>(
        "cadixFinanceBackCostChartProvider",
        [](Ref& ref, const std::string& projectId) { return loadBackCostChart(ref, projectId); })
        .autoDispose(false);

// Registers its kinds directly, one call each, as the load goes through getJson() and not through
// the helpers above that take a list of kinds.
const CadixFinanceByText<BackCostDetail> backCostDetailProvider =
    CadixFinanceByText<BackCostDetail>("backCostDetailProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::invoice);
      platform::rebuildOnChange(ref, record_kind::purchaseOrder);
      return loadBackCostDetail(ref, projectId);
    }).autoDispose(false);

}  // namespace cadix
