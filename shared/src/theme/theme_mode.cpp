/*
 * Converts theme modes to their stored names and back, with system as the fallback both ways.
 */
#include "shared/src/theme/theme_mode.h"

namespace tessarel {

std::string_view themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return "light";
    case ThemeMode::dark:
      return "dark";
    case ThemeMode::system:
      // Leaves the switch for the shared return, which also ends the function for values outside
      // the enum.
      break;
  }
  return "system";
}

ThemeMode themeModeFromName(const std::optional<std::string>& name) {
  if (name == "light") return ThemeMode::light;
  if (name == "dark") return ThemeMode::dark;
  return ThemeMode::system;
}

std::string themeModeText(ThemeMode mode) { return "ThemeMode." + std::string(themeModeName(mode)); }

}  // namespace tessarel
