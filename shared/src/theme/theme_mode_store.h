#pragma once

#include "platform/async/future.h"
#include "shared/src/theme/theme_mode.h"

namespace tessarel {

// The theme mode alone, stored under "themeMode" by the theme controllers of both modules. Main loop only.
struct ThemeModeStore {
  static constexpr const char* kKey = "themeMode";

  // "dark" and "light" give those modes, anything else (no value too) system. Fails when the store cannot be
  // opened or the key holds a value that is not a text.
  [[nodiscard]] static platform::Future<ThemeMode> read();
  [[nodiscard]] static platform::Future<void> write(ThemeMode mode);
};

}  // namespace tessarel
