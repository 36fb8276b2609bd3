#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/memory/memories_api.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

// The memories client on the signed-in user's HTTP client. Disposed whenever nobody holds it, and read (never
// watched) by each list build and each edit, so every one of them uses the client current at that moment.
extern const platform::FutureProvider<std::shared_ptr<MemoriesApi>> memoriesApiProvider;

// The scope list: the memories of one query as the backend lists them. Kept for the life of the container, a
// failure too: nothing retries it until it is invalidated (the application's tab list does that on its own
// refresh); read again after every memory change published to the change hub (record_kinds::memory).
[[nodiscard]] platform::Future<std::vector<Memory>> loadScopeMemories(platform::Ref ref, MemoryQuery query);
extern const platform::FutureProviderFamily<std::vector<Memory>, MemoryQuery> memoriesScopeProvider;

}  // namespace tessarel
