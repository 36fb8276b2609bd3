#pragma once

#include <cstddef>
#include <optional>

#include "platform/json/json_reader.h"
#include "shared/src/theme/app_style.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/theme/theme_mode.h"

namespace tessarel {

// The fields a copy may change; an absent field keeps the current value, so a copy cannot clear the
// gradient configuration.
struct UIPreferencesChanges {
  std::optional<Color> accentColor;
  std::optional<ThemeMode> themeMode;
  std::optional<bool> useGradient;
  std::optional<GradientConfig> gradientConfig;
  std::optional<AppStyle> appStyle;
};

// The appearance choices both modules store under "ui_preferences". A plain value compared field by field.
struct UIPreferencesBase {
  static constexpr Color kDefaultAccent{0xFF009688};
  static constexpr std::size_t kJsonKeyCount = 6;

  Color accentColor = kDefaultAccent;
  ThemeMode themeMode = ThemeMode::system;
  bool useGradient = false;
  std::optional<GradientConfig> gradientConfig;
  std::optional<bool> preferSpeechInput;
  AppStyle appStyle = kDefaultAppStyle;

  // Throws JsonTypeError when a key holds another JSON type than its field reads.
  [[nodiscard]] static UIPreferencesBase fromJson(const Json& object);
  // Exactly the six keys, in their documented order.
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] UIPreferencesBase copyWith(const UIPreferencesChanges& changes) const;

  // The gradient's first colour while a gradient with colours is on, so accents match it; else the accent.
  [[nodiscard]] Color effectiveAccentColor() const;

  [[nodiscard]] std::size_t hash() const;

  friend bool operator==(const UIPreferencesBase&, const UIPreferencesBase&) = default;

 protected:
  void applyBaseChanges(const UIPreferencesChanges& changes);
};

}  // namespace tessarel
