#include "shared/src/theme/ui_preferences_base.h"

#include <cstdio>
#include <functional>

#include "shared/src/theme/color_json.h"
#include "shared/src/theme/hash_combine.h"

namespace tessarel {
void UIPreferencesBase::readBaseFields(const Json& object, Color defaultAccent, UIPreferencesBase& record) {
  const Json* accent = findValue(object, "accentColor");
  record.accentColor = accent ? colorFromJson(*accent, "accentColor") : defaultAccent;
  record.themeMode = themeModeFromName(readString(object, "themeMode"));
  record.useGradient = readBool(object, "useGradient").value_or(false);
  const Json* gradient = readObject(object, "gradientConfig");
  record.gradientConfig = gradient ? std::optional(GradientConfig::fromJson(*gradient)) : std::nullopt;
  record.preferSpeechInput = readBool(object, "preferSpeechInput");
  const std::optional<std::string> style = readString(object, "appStyle");
  // "apple" is the name an older release stored for the same style.
  record.appStyle = style ? appStyleFromName(*style).value_or(AppStyle::cupertino) : AppStyle::cupertino;
}

UIPreferencesBase UIPreferencesBase::fromJson(const Json& object) {
  UIPreferencesBase record;
  readBaseFields(expectObject(object, "ui_preferences"), kDefaultAccent, record);
  return record;
}

Json UIPreferencesBase::toJson() const {
  Json object = Json::object();
  object["accentColor"] = colorToJson(accentColor);
  object["themeMode"] = std::string(themeModeName(themeMode));
  object["useGradient"] = useGradient;
  object["gradientConfig"] = gradientConfig ? gradientConfig->toJson() : Json(nullptr);
  object["preferSpeechInput"] = preferSpeechInput ? Json(*preferSpeechInput) : Json(nullptr);
  object["appStyle"] = std::string(appStyleName(appStyle));
  return object;
}

void UIPreferencesBase::applyBaseChanges(const UIPreferencesChanges& changes) {
  if (changes.accentColor) accentColor = *changes.accentColor;
  if (changes.themeMode) themeMode = *changes.themeMode;
  if (changes.useGradient) useGradient = *changes.useGradient;
  if (changes.gradientConfig) gradientConfig = changes.gradientConfig;
  if (changes.appStyle) appStyle = *changes.appStyle;
}

UIPreferencesBase UIPreferencesBase::copyWith(const UIPreferencesChanges& changes) const {
  UIPreferencesBase copy = *this;
  copy.applyBaseChanges(changes);
  return copy;
}

Color UIPreferencesBase::effectiveAccentColor() const {
  if (useGradient && gradientConfig && !gradientConfig->colors.empty()) return gradientConfig->colors.front();
  return accentColor;
}

std::size_t UIPreferencesBase::hash() const {
  std::size_t seed = 0;
  hashCombine(seed, std::hash<std::uint32_t>{}(accentColor.argb));
  hashCombine(seed, std::hash<int>{}(static_cast<int>(themeMode)));
  hashCombine(seed, std::hash<bool>{}(useGradient));
  hashCombine(seed, gradientConfig ? gradientConfig->hash() : 0);
  hashCombine(seed, preferSpeechInput ? 1 + static_cast<std::size_t>(*preferSpeechInput) : 0);
  hashCombine(seed, std::hash<int>{}(static_cast<int>(appStyle)));
  return seed;
}

}  // namespace tessarel
