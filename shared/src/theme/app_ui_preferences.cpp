#include "shared/src/theme/app_ui_preferences.h"

#include <cstdio>
#include <functional>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/hash_combine.h"

namespace tessarel {

AppUIPreferences AppUIPreferences::fromJson(const Json& object) {
  AppUIPreferences record;
  readBaseFields(expectObject(object, "ui_preferences"), kDefaultAccent, record);
  record.compactMode = readBool(object, "compactMode").value_or(false);
  record.showSidebarIconsOnly = readBool(object, "showSidebarIconsOnly").value_or(false);
  record.autoHideSidebar = readBool(object, "autoHideSidebar").value_or(true);
  record.defaultView = readString(object, "defaultView").value_or("dashboard");
  record.fontSize = readDouble(object, "fontSize").value_or(16.0);
  record.highContrastMode = readBool(object, "highContrastMode").value_or(false);
  record.reduceMotion = readBool(object, "reduceMotion").value_or(false);
  record.enableKeyboardShortcuts = readBool(object, "enableKeyboardShortcuts").value_or(true);
  record.personaTheme = readString(object, "personaTheme").value_or("teal");
  return record;
}

Json AppUIPreferences::toJson() const {
  Json object = UIPreferencesBase::toJson();
  object["compactMode"] = compactMode;
  object["showSidebarIconsOnly"] = showSidebarIconsOnly;
  object["autoHideSidebar"] = autoHideSidebar;
  object["defaultView"] = defaultView;
  object["fontSize"] = fontSize;
  object["highContrastMode"] = highContrastMode;
  object["reduceMotion"] = reduceMotion;
  object["enableKeyboardShortcuts"] = enableKeyboardShortcuts;
  object["personaTheme"] = personaTheme;
  return object;
}

AppUIPreferences AppUIPreferences::copyWith(const UIPreferencesChanges& changes,
                                            std::optional<bool> showSidebarIconsOnly) const {
  AppUIPreferences copy = *this;
  copy.applyBaseChanges(changes);
  if (showSidebarIconsOnly) copy.showSidebarIconsOnly = *showSidebarIconsOnly;
  return copy;
}

LinearGradient AppUIPreferences::getActiveGradient() const {
  if (useGradient && gradientConfig && gradientConfig->isValid()) return gradientConfig->toLinearGradient();
  const auto colors = AppTheme::getHeaderGradientFromColor(accentColor);
  return LinearGradient{{colors.begin(), colors.end()}, kTopCenter, kBottomCenter, std::nullopt};
}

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

std::string AppUIPreferences::toString() const {
  const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  char accent[32];
  std::snprintf(accent, sizeof accent, "Color(0x%08x)", accentColor.argb);
  char size[32];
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
