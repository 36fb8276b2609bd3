#include "app/services/providers/memories_provider.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/memory/memories_scope_provider.h"

namespace tessarel {

namespace {

using MemoriesApiPtr = std::shared_ptr<MemoriesApi>;

bool lacksContextMemory(const std::vector<Memory>& memories) {
  return std::none_of(memories.begin(), memories.end(),
                      [](const Memory& memory) { return memory.name == kContextMemoryName; });
}

// The tab list first, so that its rebuild, which invalidates the scope list itself, fetches that list once.
void invalidateMemoryLists(const platform::Ref& ref, const MemoriesKey& key) {
  if (!ref.mounted()) return;
  platform::ProviderContainer& container = ref.container();
  container.invalidate(memoriesProvider(key));
  container.invalidate(memoriesScopeProvider(key.query()));
}

}  // namespace

std::string toString(const MemoriesKey& key) {
  return "(" + key.assessmentId.value_or("none") + ", " + toString(key.scope) + ")";
}

platform::Future<std::vector<Memory>> loadMemoriesTab(platform::Ref ref, MemoriesKey key) {
  const MemoryQuery query = key.query();
  // Runs before each rebuild of this member, which only an invalidation causes: the refresh reads the backend.
  // An evaluation superseded by one of those creates nothing, so that two evaluations make one context memory.
  platform::ProviderContainer& container = ref.container();
  const auto superseded = std::make_shared<bool>(false);
  ref.onDispose([&container, query, superseded] {
    *superseded = true;
    container.invalidate(memoriesScopeProvider(query));
  });

  platform::Future<std::vector<Memory>> fetching = ref.future(memoriesScopeProvider(query));
  std::vector<Memory> memories = co_await fetching;
  const bool scoped = key.scope != MemoryScope::assessment || (key.assessmentId && !key.assessmentId->empty());
  if (!scoped || *superseded || !lacksContextMemory(memories)) co_return memories;

  platform::Future<Memory> creating = [](platform::Ref ref, MemoryQuery query) -> platform::Future<Memory> {
    platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
    const MemoriesApiPtr api = co_await reading;
    platform::Future<Memory> made = api->create(kContextMemoryContent, kContextMemoryName, query);
    co_return co_await made;
  }(ref, query);
  const std::exception_ptr failure = co_await platform::failureOf(creating, platform::Cancellation::returned);
  if (!failure) memories.insert(memories.begin(), creating.get());
  if (failure && !platform::isCancellation(failure)) {
    logWarning("memoriesProvider: auto-create TESSAREL failed: " + describeException(failure).text);
  }
  co_return memories;
}

platform::Future<Memory> createMemory(platform::Ref ref, MemoryScope scope, std::optional<std::string> assessmentId,
                                      std::string content, std::string name) {
  const MemoriesKey key{.assessmentId = std::move(assessmentId), .scope = scope};
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  platform::Future<Memory> creating = api->create(std::move(content), std::move(name), key.query());
  Memory created = co_await creating;
  invalidateMemoryLists(ref, key);
  co_return created;
}

platform::Future<void> updateMemory(platform::Ref ref, std::string uid, std::optional<std::string> assessmentId,
                                    std::string content, std::string name, MemoryScope scope) {
  const MemoriesKey key{.assessmentId = std::move(assessmentId), .scope = scope};
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  platform::Future<Memory> updating = api->update(std::move(uid), std::move(content), std::move(name));
  (void)co_await updating;
  invalidateMemoryLists(ref, key);
}

platform::Future<void> deleteMemory(platform::Ref ref, std::string uid, std::optional<std::string> assessmentId,
                                    MemoryScope scope) {
  const MemoriesKey key{.assessmentId = std::move(assessmentId), .scope = scope};
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  platform::Future<void> deleting = api->delete_(std::move(uid));
  co_await deleting;
  invalidateMemoryLists(ref, key);
}

const platform::FutureProviderFamily<std::vector<Memory>, MemoriesKey> memoriesProvider =
    platform::FutureProviderFamily<std::vector<Memory>, MemoriesKey>(
        "memoriesProvider", [](platform::Ref& ref, const MemoriesKey& key) { return loadMemoriesTab(ref, key); })
        .autoDispose(false)
        .noRetry();

}  // namespace tessarel
