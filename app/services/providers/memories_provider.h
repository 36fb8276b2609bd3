#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {

enum class MemoryScope : std::uint8_t { user, company, assessment };

// Which memories: of an assessment or none, in a scope.
struct MemoriesQuery {
  friend bool operator==(const MemoriesQuery&, const MemoriesQuery&) = default;

  std::optional<std::string> assessmentId;
  MemoryScope scope = MemoryScope::user;
};

// "(none, MemoryScope.user)".
[[nodiscard]] inline std::string toString(const MemoriesQuery& query) {
  static constexpr const char* kScopes[] = {"MemoryScope.user", "MemoryScope.company", "MemoryScope.assessment"};
  return "(" + query.assessmentId.value_or("none") + ", " + kScopes[static_cast<int>(query.scope)] + ")";
}

}  // namespace tessarel

template <>
struct std::hash<tessarel::MemoriesQuery> {
  [[nodiscard]] std::size_t operator()(const tessarel::MemoriesQuery& query) const {
    return std::hash<std::string>()(toString(query));
  }
};

namespace tessarel {

// The memories of a scope. Until the memory screens bring their own, empty lists that agent tools invalidate so
// that they reload.
inline const auto memoriesProvider = platform::ProviderFamily<Json, MemoriesQuery>(
    "memoriesProvider", [](platform::Ref&, const MemoriesQuery&) { return Json::array(); });

}  // namespace tessarel
