#pragma once

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/theme/theme_mode.h"

namespace tessarel {

struct ThemeSettings {
  ThemeMode themeMode = ThemeMode::system;

  friend bool operator==(const ThemeSettings&, const ThemeSettings&) = default;
};

// The theme mode the application applies, from "themeMode". Kept for as long as the application runs.
class ThemeController : public platform::AsyncNotifier<ThemeSettings> {
 public:
  [[nodiscard]] platform::Future<ThemeSettings> build() override;

  // Without settings in the state, the state becomes the error "No current theme settings". Otherwise
  // loading, the write, then the new settings or the write's failure as the state. Never fails itself.
  [[nodiscard]] platform::Future<void> setThemeMode(ThemeMode mode);

 private:
  platform::CancellationScope scope_;
};

extern const platform::AsyncNotifierProvider<ThemeController> themeControllerProvider;

}  // namespace tessarel
