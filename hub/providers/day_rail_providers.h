#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_section.h"
#include "hub/models/day_rail_task.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// One project's rail: the project id and the audience.
struct DayRailKey {
  std::string projectId;
  DayRailScope scope = DayRailScope::mine;

  friend bool operator==(const DayRailKey&, const DayRailKey&) = default;
};

// "prj-3001/team": the member's name.
[[nodiscard]] std::string toString(const DayRailKey& key);
[[nodiscard]] std::string toString(DayRailScope scope);

}  // namespace cadix

template <>
struct std::hash<cadix::DayRailKey> {
  std::size_t operator()(const cadix::DayRailKey& key) const noexcept {
    return std::hash<std::string>()(key.projectId) ^ (key.scope == cadix::DayRailScope::team ? 1u : 0u);
  }
};

namespace cadix {

// The dated, not cancelled tasks of one project (in scope mine only the signed-in user's, none while signed out),
// in rail order, not filtered by day. A project missing from the module's list gives the empty list; a failing task
// list fails it. Recomputed when the project list, the task list or the user changes.
extern const tessarel::platform::FutureProviderFamily<std::vector<DayRailTask>, DayRailKey> projectDayRailTasksProvider;

// The same selection over every project of the module, the task lists loaded together and merged in project order
// before the sort; fails as a whole when any one task list fails.
extern const tessarel::platform::FutureProviderFamily<std::vector<DayRailTask>, DayRailScope>
    portfolioDayRailTasksProvider;

// A failed rail's retry: its list only waits for the task lists (and the project list), whose failure it keeps, so
// those are fetched again: the project's task list, or every project's for the portfolio (none: the whole
// family), and the project list when that is what failed. Main loop only.
void retryDayRail(tessarel::platform::ProviderContainer& container, const std::optional<std::string>& projectId);

}  // namespace cadix
