/*
 * Fetches the attention feed for one key through the shared HTTP client and keeps each result for
 * its key. The builder subscribes to record changes first, then starts the coroutine that awaits
 * the client and the reply.
 */
#include "hub/providers/cadix_attention_provider.h"

#include <memory>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_attention_api.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Takes the key by value, because it is read after the first suspension, when the builder's
// reference may be gone.
platform::Future<CadixAttentionResponse> loadAttention(platform::Ref ref, CadixAttentionKey key) {
  platform::Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading = ref.future(tessarel::httpClientProvider);
  std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
  CadixAttentionApi api(std::move(client));
  platform::Future<CadixAttentionResponse> fetching = api.list(key.projectId, key.scope);
  co_return co_await fetching;
}

}  // namespace

std::string toString(const CadixAttentionKey& key) {
  return key.projectId.value_or("portfolio") + (key.scope == DayRailScope::team ? "/team" : "/mine");
}

const platform::FutureProviderFamily<CadixAttentionResponse, CadixAttentionKey> cadixAttentionProvider =
    platform::FutureProviderFamily<CadixAttentionResponse, CadixAttentionKey>(
        "cadixAttentionProvider",
        [](platform::Ref& ref, const CadixAttentionKey& key) {
          // Any change of these kinds rebuilds every feed built so far, whatever its project,
          // since no record id is passed.
          for (const char* kind : {record_kind::issue, record_kind::project, record_kind::proposal}) {
            platform::rebuildOnChange(ref, kind);
          }
          return loadAttention(ref, key);
        })
        .autoDispose(false);

}  // namespace cadix
