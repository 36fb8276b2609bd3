/*
 * Reads, writes, copies, hashes and prints the application's appearance record. One field table
 * drives both fromJson and toJson, so a key's name, member and fallback cannot drift apart between
 * reading and writing. The hash and the diagnostic text list the application's own members by hand
 * instead, so a new member has to be added there as well as to the table. The active gradient is
 * worked out from the record on each call and is not stored.
 */
#include "shared/src/theme/app_ui_preferences.h"

#include <cstdio>
#include <functional>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/hash_combine.h"
#include "shared/src/theme/ui_preferences_fields.h"

namespace tessarel {

namespace {

// The shared keys with the application's accent, then its own keys.
constexpr auto kAppUiPreferencesFields =
    recordFields(accentColorField(AppUIPreferences::kDefaultAccent), kUIPreferencesFieldsAfterAccent,
                 field("compactMode", &AppUIPreferences::compactMode, flag),
                 field("showSidebarIconsOnly", &AppUIPreferences::showSidebarIconsOnly, flag),
                 field("autoHideSidebar", &AppUIPreferences::autoHideSidebar, flag.orElse(true)),
                 field("defaultView", &AppUIPreferences::defaultView, text.orElse("dashboard")),
                 field("fontSize", &AppUIPreferences::fontSize, number.orElse(16.0)),
                 field("highContrastMode", &AppUIPreferences::highContrastMode, flag),
                 field("reduceMotion", &AppUIPreferences::reduceMotion, flag),
                 field("enableKeyboardShortcuts", &AppUIPreferences::enableKeyboardShortcuts, flag.orElse(true)),
                 field("personaTheme", &AppUIPreferences::personaTheme, text.orElse("teal")));

}  // namespace

AppUIPreferences AppUIPreferences::fromJson(const Json& object) {
  AppUIPreferences record;
  readFields<kAppUiPreferencesFields>(record, expectObject(object, "ui_preferences"));
  return record;
}

Json AppUIPreferences::toJson() const { return writeFields<kAppUiPreferencesFields>(*this); }

// Works on a copy, so this record stays as it was. The optional is tested for presence, not for
// its value: an explicit false switches the flag off, while nullopt keeps the current setting.
AppUIPreferences AppUIPreferences::copyWith(const UIPreferencesChanges& changes,
                                            std::optional<bool> showSidebarIconsOnly) const {
  AppUIPreferences copy = *this;
  copy.applyBaseChanges(changes);
  if (showSidebarIconsOnly) copy.showSidebarIconsOnly = *showSidebarIconsOnly;
  return copy;
}

LinearGradient AppUIPreferences::getActiveGradient() const {
  // The order of the tests matters: the configuration is dereferenced only once it is known to be
  // present.
  if (useGradient && gradientConfig && gradientConfig->isValid()) return gradientConfig->toLinearGradient();
  const auto colors = AppTheme::getHeaderGradientFromColor(accentColor);
  // The darker colour comes first and so sits at the top: an accent of HSL lightness 0.5 runs from
  // 0.3 down to 0.4.
  return LinearGradient{{colors.begin(), colors.end()}, kTopCenter, kBottomCenter, std::nullopt};
}

// Starts from the shared fields' hash and mixes in the rest in a fixed order. Anything mixed in
// here must also take part in operator==, or equal records could hash differently.
std::size_t AppUIPreferences::hash() const {
  std::size_t seed = UIPreferencesBase::hash();
  for (bool flag :
       {compactMode, showSidebarIconsOnly, autoHideSidebar, highContrastMode, reduceMotion, enableKeyboardShortcuts}) {
    hashCombine(seed, std::hash<bool>{}(flag));
  }
  hashCombine(seed, std::hash<std::string>{}(defaultView));
  hashCombine(seed, std::hash<double>{}(fontSize));
  hashCombine(seed, std::hash<std::string>{}(personaTheme));
  return seed;
}

// An unset speech-input choice prints as false, so the text does not tell it from a stored false.
std::string AppUIPreferences::toString() const {
  const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  char accent[32];
  std::snprintf(accent, sizeof accent, "Color(0x%08x)", accentColor.argb);
  char size[32];
  // One decimal is kept, so 14.26 reads 14.3.
  std::snprintf(size, sizeof size, "%.1f", fontSize);
  return "AppUIPreferences(compactMode: " + flag(compactMode) +
         ", showSidebarIconsOnly: " + flag(showSidebarIconsOnly) + ", autoHideSidebar: " + flag(autoHideSidebar) +
         ", defaultView: " + defaultView + ", fontSize: " + size + ", highContrastMode: " + flag(highContrastMode) +
         ", reduceMotion: " + flag(reduceMotion) + ", enableKeyboardShortcuts: " + flag(enableKeyboardShortcuts) +
         ", accentColor: " + accent + ", themeMode: " + themeModeText(themeMode) + ", personaTheme: " + personaTheme +
         ", useGradient: " + flag(useGradient) +
         ", gradientConfig: " + (gradientConfig ? gradientConfig->toString() : "null") +
         ", preferSpeechInput: " + flag(preferSpeechInput.value_or(false)) + ")";
}

}  // namespace tessarel
