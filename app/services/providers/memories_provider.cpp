/*
 * Builds a tab's list of memories from the scope list of the same query, adding the context memory
 * where it is missing, and sends the edits of memories to the backend. An edit touches no list
 * itself: once its call has succeeded it publishes a change of the memory kind, which the tab
 * lists have signed up for. The rebuild first runs the dispose callback, which invalidates the
 * scope list, so the next evaluation fetches anew.
 */
#include "app/services/providers/memories_provider.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/memory/memories_scope_provider.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

namespace {

using MemoriesApiPtr = std::shared_ptr<MemoriesApi>;

// True for an empty list too, since `none_of` holds over nothing.
bool lacksContextMemory(const std::vector<Memory>& memories) {
  return std::none_of(memories.begin(), memories.end(),
                      [](const Memory& memory) { return memory.name == kContextMemoryName; });
}

// Every list of memories follows; the tab lists' rebuild invalidates their scope lists, each fetched once.
void memoryChanged(const platform::Ref& ref, std::string uid, bool removed = false) {
  // An edit may finish after its ref was unmounted. The backend keeps the edit then; only the
  // announcement is dropped.
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::memory, std::move(uid), removed});
}

}  // namespace

std::string toString(const MemoriesKey& key) {
  return "(" + key.assessmentId.value_or("none") + ", " + toString(key.scope) + ")";
}

platform::Future<std::vector<Memory>> loadMemoriesTab(platform::Ref ref, MemoriesKey key) {
  const MemoryQuery query = key.query();
  // Signed up before the first wait, so a change published during the fetch still causes a
  // rebuild.
  platform::rebuildOnChange(ref, record_kinds::memory);
  // Runs before each rebuild of this member, which only an invalidation causes: the refresh reads the backend.
  // An evaluation superseded by one of those creates nothing, so that two evaluations make one context memory.
  platform::ProviderContainer& container = ref.container();
  // Shared between this coroutine and the dispose callback, as either may outlast the other.
  const auto superseded = std::make_shared<bool>(false);
  ref.onDispose([&container, query, superseded] {
    *superseded = true;
    container.invalidate(memoriesScopeProvider(query));
  });

  platform::Future<std::vector<Memory>> fetching = ref.future(memoriesScopeProvider(query));
  std::vector<Memory> memories = co_await fetching;
  // False only for the assessment scope with an absent or empty id; such a list is returned as
  // fetched.
  const bool scoped = key.scope != MemoryScope::assessment || (key.assessmentId && !key.assessmentId->empty());
  // The flag is read after the wait because a rebuild can overtake the fetch.
  if (!scoped || *superseded || !lacksContextMemory(memories)) co_return memories;

  // A coroutine of its own, so that a failure to get the client is collected together with a
  // failed creation.
  platform::Future<Memory> creating = [](platform::Ref ref, MemoryQuery query) -> platform::Future<Memory> {
    platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
    const MemoriesApiPtr api = co_await reading;
    platform::Future<Memory> made = api->create(kContextMemoryContent, kContextMemoryName, query);
    co_return co_await made;
  }(ref, query);
  const std::exception_ptr failure = co_await platform::failureOf(creating, platform::Cancellation::returned);
  // Fetched A, B becomes TESSAREL, A, B. The entry is put in by hand and no change is published,
  // so the creation does not rebuild this list. After a failure the list stays as fetched.
  if (!failure) memories.insert(memories.begin(), creating.get());
  if (failure && !platform::isCancellation(failure)) {
    logWarning("memoriesProvider: auto-create TESSAREL failed: " + describeException(failure).text);
  }
  co_return memories;
}

platform::Future<Memory> createMemory(platform::Ref ref, MemoryScope scope, std::optional<std::string> assessmentId,
                                      std::string content, std::string name) {
  // Built only for its `query()`, so the memory is created under the same query that its tab list
  // fetches.
  const MemoriesKey key{.assessmentId = std::move(assessmentId), .scope = scope};
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  platform::Future<Memory> creating = api->create(std::move(content), std::move(name), key.query());
  Memory created = co_await creating;
  // Reached only when the creation succeeded; a failure leaves at the wait above.
  memoryChanged(ref, created.uid);
  co_return created;
}

platform::Future<void> updateMemory(platform::Ref ref, std::string uid, std::optional<std::string> assessmentId,
                                    std::string content, std::string name, MemoryScope scope) {
  // Every list of memories follows the change, whichever scope it lists.
  (void)assessmentId;
  (void)scope;
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  // `uid` is copied here because the announcement below needs it.
  platform::Future<Memory> updating = api->update(uid, std::move(content), std::move(name));
  (void)co_await updating;
  memoryChanged(ref, std::move(uid));
}

platform::Future<void> deleteMemory(platform::Ref ref, std::string uid, std::optional<std::string> assessmentId,
                                    MemoryScope scope) {
  (void)assessmentId;
  (void)scope;
  platform::Future<MemoriesApiPtr> reading = ref.future(memoriesApiProvider);
  const MemoriesApiPtr api = co_await reading;
  platform::Future<void> deleting = api->delete_(uid);
  co_await deleting;
  // `true` marks the change as a removal.
  memoryChanged(ref, std::move(uid), true);
}

// The loader takes its ref and key by value, so the references given to this lambda need not
// outlive its first wait.
const platform::FutureProviderFamily<std::vector<Memory>, MemoriesKey> memoriesProvider =
    platform::FutureProviderFamily<std::vector<Memory>, MemoriesKey>(
        "memoriesProvider", [](platform::Ref& ref, const MemoriesKey& key) { return loadMemoriesTab(ref, key); })
        .autoDispose(false)
        .noRetry();

}  // namespace tessarel
