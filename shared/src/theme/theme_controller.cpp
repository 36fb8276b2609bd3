#include "shared/src/theme/theme_controller.h"

#include <exception>
#include <stdexcept>

#include "shared/src/theme/theme_mode_store.h"

namespace tessarel {

platform::Future<ThemeSettings> ThemeController::build() {
  platform::Future<ThemeMode> reading = ThemeModeStore::read();
  const ThemeMode mode = co_await reading;
  co_return ThemeSettings{mode};
}

platform::Future<void> ThemeController::setThemeMode(ThemeMode mode) {
  if (!mounted()) co_return;
  if (!state().hasValue()) {
    setState(platform::AsyncValue<ThemeSettings>::error(
        {std::make_exception_ptr(std::runtime_error("No current theme settings")), {}}));
    co_return;
  }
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
    setState(platform::AsyncValue<ThemeSettings>::data(ThemeSettings{mode}));
  }
}

}  // namespace tessarel
