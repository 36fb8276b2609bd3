/*
 * Reads the hub's theme mode from the shared store and writes a chosen one back, showing a loading
 * state meanwhile.
 */
#include "hub/providers/hub_theme_controller.h"

#include "shared/src/theme/store_write_publishing.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/theme_mode_store.h"

namespace cadix {

using tessarel::ThemeMode;
using tessarel::ThemeModeStore;
namespace platform = tessarel::platform;

platform::Future<ThemeMode> ThemeController::build() { return ThemeModeStore::read(); }

platform::Future<void> ThemeController::setThemeMode(ThemeMode mode) {
  // Once unmounted, the call completes at once, with neither a state change nor a write to the
  // store.
  if (!mounted()) return platform::Future<void>::ready();
  // Comes before the write, which starts only when the arguments of the call below are evaluated.
  setState(state().asLoading());
  // The root applies the application's controller: it reads again the mode just stored, so the screen follows.
  return tessarel::publishAfterWrite(*this, scope_.token(), ThemeModeStore::write(mode), mode,
                                     [this] { ref().container().invalidate(tessarel::themeControllerProvider); });
}

const tessarel::platform::AsyncNotifierProvider<ThemeController> themeControllerProvider =
    tessarel::platform::AsyncNotifierProvider<ThemeController>("themeControllerProvider");

}  // namespace cadix
