/*
 * Loads the stored theme mode as the controller's state and saves changes to it. A save needs
 * settings already in the state, so build() has to have delivered a value first, and
 * publishAfterWrite reports the outcome.
 */
#include "shared/src/theme/theme_controller.h"

#include <exception>
#include <stdexcept>

#include "shared/src/theme/store_write_publishing.h"
#include "shared/src/theme/theme_mode_store.h"

namespace tessarel {

platform::Future<ThemeSettings> ThemeController::build() {
  platform::Future<ThemeMode> reading = ThemeModeStore::read();
  const ThemeMode mode = co_await reading;
  co_return ThemeSettings{mode};
}

platform::Future<void> ThemeController::setThemeMode(ThemeMode mode) {
  if (!mounted()) return platform::Future<void>::ready();
  if (!state().hasValue()) {
    setState(platform::AsyncValue<ThemeSettings>::error(
        {std::make_exception_ptr(std::runtime_error("No current theme settings")), {}}));
    return platform::Future<void>::ready();
  }
  setState(state().asLoading());
  // The mode goes both to the store and into the settings to publish, so a successful save needs
  // no second read.
  return publishAfterWrite(*this, scope_.token(), ThemeModeStore::write(mode), ThemeSettings{mode});
}

const platform::AsyncNotifierProvider<ThemeController> themeControllerProvider =
    platform::AsyncNotifierProvider<ThemeController>("themeControllerProvider").forApplication();

}  // namespace tessarel
