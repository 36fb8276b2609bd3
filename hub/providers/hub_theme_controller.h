#pragma once

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/theme/theme_mode.h"

namespace cadix {

// The hub module's theme mode, from the same "themeMode" key as the application's.
class ThemeController : public tessarel::platform::AsyncNotifier<tessarel::ThemeMode> {
 public:
  [[nodiscard]] tessarel::platform::Future<tessarel::ThemeMode> build() override;

  // Loading, the write, then the mode or the write's failure as the state. Never fails itself.
  [[nodiscard]] tessarel::platform::Future<void> setThemeMode(tessarel::ThemeMode mode);

 private:
  tessarel::platform::CancellationScope scope_;
};

extern const tessarel::platform::AsyncNotifierProvider<ThemeController> themeControllerProvider;

}  // namespace cadix
