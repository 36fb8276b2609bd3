#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/linear_gradient.h"
#include "shared/src/theme/ui_preferences_base.h"

namespace tessarel {

// The application's appearance choices: the shared six and nine of its own, 15 stored keys in all. An
// absent accent reads as the default seed here, so an empty object reads as the default record.
struct AppUIPreferences : UIPreferencesBase {
  static constexpr Color kDefaultAccent = kDefaultSeedColor;
  static constexpr std::size_t kJsonKeyCount = 15;

  AppUIPreferences() { accentColor = kDefaultAccent; }

  bool compactMode = false;
  bool showSidebarIconsOnly = false;
  bool autoHideSidebar = true;
  std::string defaultView = "dashboard";
  double fontSize = 16.0;
  bool highContrastMode = false;
  bool reduceMotion = false;
  bool enableKeyboardShortcuts = true;
  std::string personaTheme = "teal";

  [[nodiscard]] static AppUIPreferences fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] AppUIPreferences copyWith(const UIPreferencesChanges& changes,
                                          std::optional<bool> showSidebarIconsOnly = std::nullopt) const;

  // The configuration's gradient while a valid one is on; else the header gradient of the accent, top to
  // bottom.
  [[nodiscard]] LinearGradient getActiveGradient() const;

  [[nodiscard]] std::size_t hash() const;
  // For diagnostics only.
  [[nodiscard]] std::string toString() const;

  friend bool operator==(const AppUIPreferences&, const AppUIPreferences&) = default;
};

}  // namespace tessarel
