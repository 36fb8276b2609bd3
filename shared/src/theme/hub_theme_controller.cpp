/*
 * Loads the stored theme mode and saves changes to it, showing a loading state until the write
 * ends in data or an error.
 */
#include "shared/src/theme/hub_theme_controller.h"

#include <exception>

#include "shared/src/theme/theme_mode_store.h"

namespace cadix {

using tessarel::ThemeMode;
using tessarel::ThemeModeStore;
namespace platform = tessarel::platform;

platform::Future<ThemeMode> ThemeController::build() { return ThemeModeStore::read(); }

platform::Future<void> ThemeController::setThemeMode(ThemeMode mode) {
  if (!mounted()) co_return;
  // This copy lives in the coroutine frame, so it can be tested after the wait even if the
  // controller is gone; it must be tested before mounted().
  const std::weak_ptr<int> alive = alive_;
  setState(state().asLoading());
  platform::Future<void> writing = ThemeModeStore::write(mode);
  std::exception_ptr failure;
  try {
    co_await writing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (alive.expired() || !mounted()) co_return;
  if (failure) {
    setState(state().asError({failure, {}}));
  } else {
    setState(platform::AsyncValue<ThemeMode>::data(mode));
  }
}

}  // namespace cadix
