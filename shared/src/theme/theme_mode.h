#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

enum class ThemeMode { light, dark, system };

// The stored form: "light", "dark", "system".
[[nodiscard]] std::string_view themeModeName(ThemeMode mode);
// Exact and case-sensitive: "light" and "dark" give those modes, anything else (none too) system.
[[nodiscard]] ThemeMode themeModeFromName(const std::optional<std::string>& name);
// "ThemeMode.system" and so on.
[[nodiscard]] std::string themeModeText(ThemeMode mode);

}  // namespace tessarel
