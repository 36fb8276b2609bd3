/*
 * Reads, writes, changes and hashes the appearance record. One field table drives both fromJson
 * and toJson, so the two directions cannot disagree on keys, while applyBaseChanges and hash name
 * the fields by hand and need an edit when a field is added.
 */
#include "shared/src/theme/ui_preferences_base.h"

#include <cstdio>
#include <functional>

#include "shared/src/theme/hash_combine.h"
#include "shared/src/theme/ui_preferences_fields.h"

namespace tessarel {

ThemeMode storedThemeMode(std::optional<std::string_view> name) {
  return themeModeFromName(name ? std::optional<std::string>(*name) : std::nullopt);
}

AppStyle storedAppStyle(std::optional<std::string_view> name) {
  // Both a missing and an unknown name give cupertino, spelled out here, so changing
  // kDefaultAppStyle does not affect it.
  return name ? appStyleFromName(*name).value_or(AppStyle::cupertino) : AppStyle::cupertino;
}

namespace {

constexpr auto kUiPreferencesBaseFields =
    recordFields(accentColorField(UIPreferencesBase::kDefaultAccent), kUIPreferencesFieldsAfterAccent);

}  // namespace

UIPreferencesBase UIPreferencesBase::fromJson(const Json& object) {
  UIPreferencesBase record;
  readFields<kUiPreferencesBaseFields>(record, expectObject(object, "ui_preferences"));
  return record;
}

Json UIPreferencesBase::toJson() const { return writeFields<kUiPreferencesBaseFields>(*this); }

void UIPreferencesBase::applyBaseChanges(const UIPreferencesChanges& changes) {
  if (changes.accentColor) accentColor = *changes.accentColor;
  if (changes.themeMode) themeMode = *changes.themeMode;
  if (changes.useGradient) useGradient = *changes.useGradient;
  // Assigns the whole optional, which is known to be filled here; an absent one leaves the current
  // gradient in place.
  if (changes.gradientConfig) gradientConfig = changes.gradientConfig;
  if (changes.appStyle) appStyle = *changes.appStyle;
}

UIPreferencesBase UIPreferencesBase::copyWith(const UIPreferencesChanges& changes) const {
  UIPreferencesBase copy = *this;
  copy.applyBaseChanges(changes);
  return copy;
}

Color UIPreferencesBase::effectiveAccentColor() const {
  // All three conditions are needed: front() on an empty colour list is undefined, and a
  // configuration kept while the gradient is off must not tint the accent.
  if (useGradient && gradientConfig && !gradientConfig->colors.empty()) return gradientConfig->colors.front();
  return accentColor;
}

std::size_t UIPreferencesBase::hash() const {
  std::size_t seed = 0;
  hashCombine(seed, std::hash<std::uint32_t>{}(accentColor.argb));
  hashCombine(seed, std::hash<int>{}(static_cast<int>(themeMode)));
  hashCombine(seed, std::hash<bool>{}(useGradient));
  hashCombine(seed, gradientConfig ? gradientConfig->hash() : 0);
  // Keeps the three states apart: none gives 0, false 1 and true 2.
  hashCombine(seed, preferSpeechInput ? 1 + static_cast<std::size_t>(*preferSpeechInput) : 0);
  hashCombine(seed, std::hash<int>{}(static_cast<int>(appStyle)));
  return seed;
}

}  // namespace tessarel
