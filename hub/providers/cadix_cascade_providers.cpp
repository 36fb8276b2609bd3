/*
 * Provides the cascade client and, on top of it, a preview of effects for each proposal id. A
 * preview awaits the client, then sends its request.
 */
#include "hub/providers/cadix_cascade_providers.h"

#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_cascade_api.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/api_over_client.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;

Future<std::vector<CadixCascadeEffectDto>> loadPreview(Ref ref, std::string proposalId) {
  // Watching ties the preview to the client: when the client is rebuilt, the preview is loaded
  // again.
  Future<std::shared_ptr<CadixCascadeApi>> reading = ref.watchFuture(cadixCascadeApiProvider);
  std::shared_ptr<CadixCascadeApi> api = co_await reading;
  Future<std::vector<CadixCascadeEffectDto>> fetching = api->preview(std::move(proposalId));
  co_return co_await fetching;
}

}  // namespace

const platform::FutureProvider<std::shared_ptr<CadixCascadeApi>> cadixCascadeApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixCascadeApi>>("cadixCascadeApiProvider", [](Ref& ref) {
      return tessarel::loadApiOverClient<std::shared_ptr<CadixCascadeApi>>(ref);
    });

const platform::FutureProviderFamily<std::vector<CadixCascadeEffectDto>, std::string> cadixCascadePreviewProvider =
    platform::FutureProviderFamily<std::vector<CadixCascadeEffectDto>, std::string>(
        "cadixCascadePreviewProvider",
        [](Ref& ref, const std::string& proposalId) {
          // Narrowed to this proposal's id, so a change to it loads the preview anew while changes
          // to other proposals leave it alone. With retries off, a failed preview also waits for
          // such a rebuild.
          platform::rebuildOnChange(ref, record_kind::proposal, proposalId);
          return loadPreview(ref, proposalId);
        })
        .autoDispose(false)
        .noRetry();

}  // namespace cadix
