/*
 * Loads two values per project over the shared HTTP client, each through a coroutine started by a
 * provider family keyed by the project's id. Both coroutines use one helper that builds the path,
 * sends the GET and decodes the body, then reduce the JSON to a set of issue ids or to the issues'
 * extras. An empty body gives an empty result, and no failure is caught here, so it reaches
 * whoever awaits the provider.
 */
#include "hub/providers/material_providers.h"

#include <memory>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/issue_notifier.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using IssueIds = std::unordered_set<std::string>;

// The decoded reply of a GET under the project's path on the shared client; none for an empty body.
Future<std::optional<Json>> getUnderProject(platform::Ref ref, std::string projectId, std::string tail,
                                            std::string operationName) {
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  // Only the id is encoded; `tail` is appended as it stands, so it must begin with a slash and
  // already be valid in a URL.
  Future<tessarel::HttpResponse> sending = client->get(
      tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + tail), operationName);
  const tessarel::HttpResponse response = co_await sending;
  co_return response.json();
}

void addNonEmptyId(const Json& object, IssueIds& ids) {
  const Json* id = tessarel::findValue(object, "id");
  if (id && id->is_string() && !id->get_ref<const std::string&>().empty()) ids.insert(id->get<std::string>());
}

// A line {"id":"a","lineItem":{"id":"b"}} adds only "b", the same line with a "lineItemType" adds
// both, and {"id":"a"} alone adds nothing. Elements of an unexpected shape are skipped one by one,
// so they don't cost the rest of the reply.
IssueIds orderedIdsOf(const Json& orders) {
  IssueIds ids;
  if (!orders.is_array()) return ids;
  for (const Json& order : orders) {
    if (!order.is_object()) continue;
    // Both keys are read, not the first one found; an id listed under both lands in the set once.
    for (const char* key : {"lines", "lineItems"}) {
      const Json* lines = tessarel::findValue(order, key);
      if (!lines || !lines->is_array()) continue;
      for (const Json& line : *lines) {
        if (!line.is_object()) continue;
        const Json* lineItem = tessarel::findValue(line, "lineItem");
        if (lineItem && lineItem->is_object()) addNonEmptyId(*lineItem, ids);
        if (tessarel::findValue(line, "lineItemType")) addNonEmptyId(line, ids);
      }
    }
  }
  return ids;
}

Future<IssueIds> loadOrdered(platform::Ref ref, std::string projectId) {
  Future<std::optional<Json>> reading =
      getUnderProject(ref, std::move(projectId), "/purchase-orders", "listPMPurchaseOrdersForMaterials");
  const std::optional<Json> reply = co_await reading;
  co_return reply ? orderedIdsOf(*reply) : IssueIds{};
}

Future<MaterialExtras> loadExtras(platform::Ref ref, std::string projectId) {
  // The list itself is not used: watching it ties a rebuild to it, and awaiting it holds the
  // request back until it has loaded. The id is copied here because it is moved into the request
  // below.
  Future<IssueNotifier::Issues> issuesLoad = ref.watchFuture(issueProvider(projectId));
  (void)co_await issuesLoad;
  Future<std::optional<Json>> reading =
      getUnderProject(ref, std::move(projectId), "/issues", "listPMIssuesMaterialExtras");
  const std::optional<Json> reply = co_await reading;
  co_return reply ? materialExtrasFromJson(*reply) : MaterialExtras{};
}

}  // namespace

const platform::FutureProviderFamily<IssueIds, std::string> materialOrderedProvider =
    platform::FutureProviderFamily<IssueIds, std::string>("materialOrderedProvider", [](platform::Ref& ref,
                                                                                        const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::purchaseOrder);
      return loadOrdered(ref, projectId);
    }).autoDispose(false);

// No change hook is needed here, since the watch inside loadExtras brings the rebuilds.
const platform::FutureProviderFamily<MaterialExtras, std::string> materialExtrasProvider =
    platform::FutureProviderFamily<MaterialExtras, std::string>(
        "materialExtrasProvider",
        [](platform::Ref& ref, const std::string& projectId) { return loadExtras(ref, projectId); })
        .autoDispose(false);

}  // namespace cadix
