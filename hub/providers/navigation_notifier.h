#pragma once

#include "platform/state/notifier_provider.h"

namespace cadix {

// Nothing: the module's navigation lives in the location. The triggers settings watch it; nothing changes it.
struct NavigationState {
  friend bool operator==(const NavigationState&, const NavigationState&) = default;
};

class NavigationNotifier : public tessarel::platform::Notifier<NavigationState> {
 public:
  [[nodiscard]] NavigationState build() override { return {}; }
};

extern const tessarel::platform::NotifierProvider<NavigationNotifier> navigationProvider;

}  // namespace cadix
