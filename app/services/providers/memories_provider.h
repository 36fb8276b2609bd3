#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/ref.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

// Which tab list: of an assessment or none, in a scope.
struct MemoriesKey {
  friend bool operator==(const MemoriesKey&, const MemoriesKey&) = default;

  std::optional<std::string> assessmentId;
  MemoryScope scope = MemoryScope::user;

  // The scope list's query of the same scope and assessment.
  [[nodiscard]] MemoryQuery query() const { return MemoryQuery{.scope = scope, .assessmentUid = assessmentId}; }
};

// "(none, MemoryScope.user)".
[[nodiscard]] std::string toString(const MemoriesKey& key);

}  // namespace tessarel

template <>
struct std::hash<tessarel::MemoriesKey> {
  [[nodiscard]] std::size_t operator()(const tessarel::MemoriesKey& key) const {
    return std::hash<tessarel::MemoryQuery>()(key.query());
  }
};

namespace tessarel {

// The context memory every scope gets when its list lacks one.
inline constexpr const char* kContextMemoryName = "TESSAREL";
inline constexpr const char* kContextMemoryContent =
    "Tessarel context. Edit to add notes the assistant should remember.";

// The tab list through which every screen reads memories: the scope list of the same query, with the context
// memory "TESSAREL" created and put first when the fetched list lacks one (exact case; never for the assessment
// scope without an assessment). A failed creation is logged as a warning ("memoriesProvider: auto-create TESSAREL
// failed: ...") and the list loads without it; a failed scope list fails the tab list with the same error.
// Kept for the life of the container, a failure too, with no retry: only an invalidation fetches again, and
// invalidating a member invalidates its scope list as well, so every refresh reads the backend anew. The tab list
// reads its scope list without watching it: invalidating a scope list alone reaches the tab at its next refresh.
[[nodiscard]] platform::Future<std::vector<Memory>> loadMemoriesTab(platform::Ref ref, MemoriesKey key);
extern const platform::FutureProviderFamily<std::vector<Memory>, MemoriesKey> memoriesProvider;

// The edits of memories. Each waits for the memories client and makes its call; once that succeeded it invalidates
// the tab list of (assessment id, scope) and its scope list, so both fetch again at their next read, and answers.
// A failure reaches the caller unchanged and invalidates nothing. The scope and assessment id of an update or a
// delete only choose the lists to refresh: a memory never changes scope. Main loop only.
[[nodiscard]] platform::Future<Memory> createMemory(platform::Ref ref, MemoryScope scope,
                                                    std::optional<std::string> assessmentId, std::string content,
                                                    std::string name);
[[nodiscard]] platform::Future<void> updateMemory(platform::Ref ref, std::string uid,
                                                  std::optional<std::string> assessmentId, std::string content,
                                                  std::string name, MemoryScope scope);
[[nodiscard]] platform::Future<void> deleteMemory(platform::Ref ref, std::string uid,
                                                  std::optional<std::string> assessmentId, MemoryScope scope);

}  // namespace tessarel
