#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_rules.h"
#include "shared/src/theme/app_style.h"
#include "shared/src/theme/color_json.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/theme/theme_mode.h"
#include "shared/src/theme/ui_preferences_base.h"

namespace tessarel {

// The stored form of the appearance preferences that both modules share (UIPreferencesBase), as the field lists that
// AppUIPreferences extends: the accent, whose default is each record's own, then the other five shared keys.

// The mode's name; an unknown name, none included, reads as the system's mode.
[[nodiscard]] ThemeMode storedThemeMode(std::optional<std::string_view> name);
// The style's name, or "apple", which an older release stored for the same style; anything else reads as the
// default style.
[[nodiscard]] AppStyle storedAppStyle(std::optional<std::string_view> name);

// "accentColor", absent or null reading as the record's own default accent.
[[nodiscard]] constexpr auto accentColorField(Color defaultAccent) {
  return field("accentColor", &UIPreferencesBase::accentColor, ColorRule{.orElseValue = defaultAccent});
}

// The five keys after the accent, in their documented order, null for an absent gradient or speech choice.
inline constexpr auto kUIPreferencesFieldsAfterAccent = recordFields(
    field("themeMode", &UIPreferencesBase::themeMode,
          wireValue<ThemeMode, storedThemeMode, themeModeName>.orFallback()),
    field("useGradient", &UIPreferencesBase::useGradient, flag),
    field("gradientConfig", &UIPreferencesBase::gradientConfig, nested<GradientConfig>, {.write = Write::always}),
    field("preferSpeechInput", &UIPreferencesBase::preferSpeechInput, flag, {.write = Write::always}),
    field("appStyle", &UIPreferencesBase::appStyle, wireValue<AppStyle, storedAppStyle, appStyleName>.orFallback()));

}  // namespace tessarel
