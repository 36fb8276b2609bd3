#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/appearance_settings_panel.h"

namespace tessarel {

inline constexpr const char* kGradientAppliedMessage = "Gradient applied!";

struct AppearanceSettingsHostOptions {
  // Shows an information toast; the settings screens show "Gradient applied!" after each gradient change, the
  // hub module's appearance pop-over passes none.
  std::function<void(const std::string&)> showInfoToast;
  // Runs after each accent colour, preset or custom gradient the user picks, the current one too (a pop-over closes
  // then); not after the theme mode, the style or the colour mode.
  std::function<void()> onColourChosen;
  ColorScheme scheme = ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::light);
};

// A panel wired to one module's preferences controller and theme controller in `container`: rebuilt with each
// record the preferences controller publishes, each choice sent to the controllers read at the moment of the
// callback. The theme mode goes to both, since the root applies the theme controller's. Main loop only; the
// container must outlive the panel.
template <class PreferencesProvider, class ThemeProvider>
[[nodiscard]] std::unique_ptr<AppearanceSettingsPanel> makeAppearanceSettingsPanel(
    platform::ProviderContainer& container, const PreferencesProvider& preferences, const ThemeProvider& theme,
    AppearanceSettingsHostOptions options = {}) {
  auto* store = &container;
  const auto* prefs = &preferences;
  const auto* modes = &theme;
  // The controllers' futures never fail: a failed save is their error state.
  AppearanceSettingsCallbacks callbacks{
      .onThemeModeChanged =
          [store, prefs, modes](ThemeMode mode) {
            static_cast<void>(store->notifier(*prefs).setThemeMode(mode));
            static_cast<void>(store->notifier(*modes).setThemeMode(mode));
          },
      .onAccentColorChanged =
          [store, prefs, chosen = options.onColourChosen](Color color) {
            static_cast<void>(store->notifier(*prefs).setAccentColor(color));
            if (chosen) chosen();
          },
      .onUseGradientChanged = [store,
                               prefs](bool on) { static_cast<void>(store->notifier(*prefs).setUseGradient(on)); },
      .onGradientChanged =
          [store, prefs, toast = options.showInfoToast, chosen = options.onColourChosen](const GradientConfig& config) {
            static_cast<void>(store->notifier(*prefs).setGradient(config));
            if (toast) toast(kGradientAppliedMessage);
            if (chosen) chosen();
          },
      .onAppStyleChanged = [store,
                            prefs](AppStyle style) { static_cast<void>(store->notifier(*prefs).setAppStyle(style)); },
  };
  const auto& state = container.read(preferences);
  auto& controller = container.notifier(preferences);
  auto panel = std::make_unique<AppearanceSettingsPanel>(
      state.value() ? *state.value() : controller.defaultPreferences(), std::move(callbacks), options.scheme);
  AppearanceSettingsPanel* shown = panel.get();
  platform::bindProvider(*panel, container, preferences, [shown](const typename PreferencesProvider::Value& next) {
    if (next.value()) shown->setPreferences(*next.value());
  });
  return panel;
}

}  // namespace tessarel
