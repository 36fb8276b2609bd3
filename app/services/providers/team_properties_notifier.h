#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

class Property;

inline constexpr const char* kTeamPropertiesLoadFailedLog = "❌ Error loading team properties: ";

// The properties of the signed-in user's team: one listing, never a further page. Empty while nobody is signed in;
// a failure is logged and gives an empty list, never an error. Reloaded only when rebuilt.
class TeamPropertiesNotifier : public platform::AsyncNotifier<std::vector<std::shared_ptr<Property>>> {
 public:
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Property>>> build() override;

 private:
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Property>>> load(platform::Ref ref);
};

extern const platform::AsyncNotifierProvider<TeamPropertiesNotifier> teamPropertiesProvider;

}  // namespace tessarel
