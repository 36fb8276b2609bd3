#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kTeamReportsLoadFailedLog = "❌ Error loading team reports: ";

class Report;

// The reports visible to the signed-in user's team: those of the team's first 100 report roles, in the server's
// order. Empty while nobody is signed in (no request); a failure is logged and gives an empty list, never an error.
class TeamReportsNotifier : public platform::AsyncNotifier<std::vector<std::shared_ptr<Report>>> {
 public:
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Report>>> build() override;
  // Shows loading over the last list and loads again.
  [[nodiscard]] platform::Future<void> refresh();

 private:
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Report>>> load(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> awaitReload(
      platform::Future<std::vector<std::shared_ptr<Report>>> loading);
};

// Disposed when unwatched, so a hub shown again fetches the list again.
extern const platform::AsyncNotifierProvider<TeamReportsNotifier> teamReportsProvider;

}  // namespace tessarel
