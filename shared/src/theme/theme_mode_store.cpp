/*
 * Opens the preferences on each call and keeps the mode as its name under one key, so read() turns
 * back into a mode what write() stored.
 */
#include "shared/src/theme/theme_mode_store.h"

#include <string>

#include "platform/prefs/preferences.h"

namespace tessarel {

platform::Future<ThemeMode> ThemeModeStore::read() {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  co_return themeModeFromName(preferences.getString(kKey));
}

platform::Future<void> ThemeModeStore::write(ThemeMode mode) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  // themeModeName returns a view, so an owning string is built for the store.
  platform::Future<void> writing = preferences.setString(kKey, std::string(themeModeName(mode)));
  co_await writing;
}

}  // namespace tessarel
