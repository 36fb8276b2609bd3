#include "hub/providers/cadix_project_variations_provider.h"

#include <memory>
#include <optional>
#include <utility>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

Future<std::vector<ProjectVariation>> loadVariations(platform::Ref ref, std::string projectId) {
  Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  Future<tessarel::HttpResponse> sending =
      client->get(tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/variations"),
                  "listPMProjectVariations");
  const tessarel::HttpResponse response = co_await sending;
  co_return ProjectVariation::listFromJson(response.json());
}

}  // namespace

const platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string> cadixProjectVariationsProvider =
    platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string>(
        "cadixProjectVariationsProvider",
        [](platform::Ref& ref, const std::string& projectId) { return loadVariations(ref, projectId); })
        .autoDispose(false);

platform::FutureProvider<std::vector<CadixFinanceAuditEvent>> variationAuditProvider(const std::string& projectId,
                                                                                     const std::string& variationId) {
  return cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{.entityId = variationId, .projectId = projectId});
}

}  // namespace cadix
