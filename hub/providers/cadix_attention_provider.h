#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "hub/models/cadix_attention.h"
#include "hub/models/cadix_section.h"
#include "platform/state/provider_family.h"

namespace cadix {

// One feed: the portfolio's (no project) or one project's, for the audience.
struct CadixAttentionKey {
  std::optional<std::string> projectId;
  DayRailScope scope = DayRailScope::mine;

  friend bool operator==(const CadixAttentionKey&, const CadixAttentionKey&) = default;
};

// "portfolio/mine", "p1/team": the member's name.
[[nodiscard]] std::string toString(const CadixAttentionKey& key);

}  // namespace cadix

template <>
struct std::hash<cadix::CadixAttentionKey> {
  std::size_t operator()(const cadix::CadixAttentionKey& key) const noexcept {
    return std::hash<std::string>()(key.projectId.value_or("")) ^ (key.projectId ? 1u : 0u) ^
           (key.scope == cadix::DayRailScope::team ? 2u : 0u);
  }
};

namespace cadix {

// The attention feed per key, fetched when first watched and kept (never auto-disposed), and read again after every
// change of what it tells of (the change hub: issues, projects and proposals). Failures of the client or of
// the reply are the error state.
extern const tessarel::platform::FutureProviderFamily<CadixAttentionResponse, CadixAttentionKey> cadixAttentionProvider;

}  // namespace cadix
