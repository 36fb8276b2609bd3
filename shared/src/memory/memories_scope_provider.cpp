/*
 * Loads the memories of one query for the provider family and builds the API client they are
 * listed through. A list build first ties itself to memory changes, then awaits the client, then
 * the listing, so a failure in either await ends up as the list's failure.
 */
#include "shared/src/memory/memories_scope_provider.h"

#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

// Both parameters are taken by value because this coroutine outlives the provider callback that
// starts it, and its frame must own what it uses after the first suspension.
platform::Future<std::vector<Memory>> loadScopeMemories(platform::Ref ref, MemoryQuery query) {
  platform::rebuildOnChange(ref, record_kinds::memory);
  platform::Future<std::shared_ptr<MemoriesApi>> reading = ref.future(memoriesApiProvider);
  const std::shared_ptr<MemoriesApi> api = co_await reading;
  // The local api keeps the client alive in the coroutine frame until the listing has finished.
  platform::Future<std::vector<Memory>> listing = api->list(std::move(query));
  co_return co_await listing;
}

const platform::FutureProvider<std::shared_ptr<MemoriesApi>> memoriesApiProvider =
    platform::FutureProvider<std::shared_ptr<MemoriesApi>>("memoriesApiProvider", [](platform::Ref& ref) {
      return readApiOverClient<std::shared_ptr<MemoriesApi>>(ref);
    }).autoDispose();

// The query is the family key: one without a uid and one with an empty uid are separate members,
// though list sends the same request for both.
const platform::FutureProviderFamily<std::vector<Memory>, MemoryQuery> memoriesScopeProvider =
    platform::FutureProviderFamily<std::vector<Memory>, MemoryQuery>(
        "memoriesScopeProvider",
        [](platform::Ref& ref, const MemoryQuery& query) { return loadScopeMemories(ref, query); })
        .autoDispose(false)
        .noRetry();

}  // namespace tessarel
