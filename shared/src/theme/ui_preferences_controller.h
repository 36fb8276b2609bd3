#pragma once

#include "platform/state/async_notifier_provider.h"
#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/ui_preferences_controller_mixin.h"

namespace tessarel {

// The application's appearance preferences. Created when a view first watches its provider and kept for as
// long as the application runs.
class UIPreferencesController : public UIPreferencesControllerMixin<AppUIPreferences> {
 public:
  [[nodiscard]] AppUIPreferences defaultPreferences() const override { return AppUIPreferences{}; }

  // The navigation sidebar's collapse toggle.
  [[nodiscard]] platform::Future<void> setShowSidebarIconsOnly(bool iconsOnly) {
    return change(UIPreferencesChanges{}, std::optional<bool>(iconsOnly));
  }
};

extern const platform::AsyncNotifierProvider<UIPreferencesController> uIPreferencesControllerProvider;

}  // namespace tessarel
