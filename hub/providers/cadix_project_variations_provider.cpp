/*
 * Reads a project's variations over the shared HTTP client, and reads them again to settle whether
 * a raise or an approval whose answer was lost went through. The family's builder watches both the
 * client and the variation record kind, so a new client or a published change runs the load again.
 * The two confirming reads refresh the same family member that the screens watch, rather than
 * sending a request of their own. The audit trail keeps nothing here and is a member of the
 * finance family.
 */
#include "hub/providers/cadix_project_variations_provider.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/unconfirmed_write.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

// Takes the ref and the id by value: they live in the coroutine's frame, while the builder's
// references may be gone once it has returned.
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

Future<bool> variationRaised(platform::ProviderContainer* container, std::string projectId,
                             std::optional<std::set<std::string>> before, std::string title) {
  Future<std::vector<ProjectVariation>> reading = container->refresh(cadixProjectVariationsProvider(projectId));
  // A read that fails throws out of this await, so the caller can tell "not found" from "could not
  // look".
  const std::vector<ProjectVariation> variations = co_await reading;
  co_return holdsNew(variations, before, [&](const ProjectVariation& variation) { return variation.title == title; });
}

Future<bool> variationApproved(platform::ProviderContainer* container, std::string projectId, std::string variationId) {
  Future<std::vector<ProjectVariation>> reading = container->refresh(cadixProjectVariationsProvider(projectId));
  const std::vector<ProjectVariation> variations = co_await reading;
  const auto found = std::ranges::find(variations, variationId, &ProjectVariation::id);
  // A variation gone from the list counts as not approved, and the status must match exactly.
  co_return found != variations.end() && found->status == "APPROVED";
}

const platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string> cadixProjectVariationsProvider =
    platform::FutureProviderFamily<std::vector<ProjectVariation>, std::string>(
        "cadixProjectVariationsProvider",
        [](platform::Ref& ref, const std::string& projectId) {
          // Subscribed before the load starts, so a change published while the request is under
          // way is not missed.
          platform::rebuildOnChange(ref, record_kind::variation);
          return loadVariations(ref, projectId);
        })
        .autoDispose(false);

platform::FutureProvider<std::vector<CadixFinanceAuditEvent>> variationAuditProvider(const std::string& projectId,
                                                                                     const std::string& variationId) {
  return cadixFinanceAuditEventsProvider(CadixFinanceAuditEventsKey{.entityId = variationId, .projectId = projectId});
}

}  // namespace cadix
