#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/app_style.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/theme/ui_preferences_base.h"
#include "shared/src/widgets/segmented_choice.h"

namespace tessarel {

class AccentColorPicker;
class CustomGradientBuilder;
class GradientPresetGrid;
class SettingsSection;
class ThemeModeSelector;

// What the panel reports; it changes nothing itself.
struct AppearanceSettingsCallbacks {
  std::function<void(ThemeMode)> onThemeModeChanged;
  std::function<void(Color)> onAccentColorChanged;
  std::function<void(bool)> onUseGradientChanged;
  std::function<void(const GradientConfig&)> onGradientChanged;
  std::function<void(AppStyle)> onAppStyleChanged;
};

// The appearance preferences of either module as sections: Theme, Style, Color Mode, then Gradient Style while
// the gradient is on or Accent Color while it is off. The host calls setPreferences with each record its
// controller publishes; until then the previous choice stays shown. Building calls no callback.
class AppearanceSettingsPanel : public Gtk::Box {
 public:
  static constexpr const char* kApplyCustomGradient = "Apply Custom Gradient";
  static constexpr int kPresetColumns = 5;

  // `scheme` gives the painted marks their colours (primary, outline, error).
  AppearanceSettingsPanel(const UIPreferencesBase& preferences, AppearanceSettingsCallbacks callbacks,
                          const ColorScheme& scheme);
  ~AppearanceSettingsPanel() override;

  void setPreferences(const UIPreferencesBase& preferences);
  // From the first call on, the theme row shows `mode` instead of the preferences' mode, and nothing (the section
  // hidden) for none: hosts that follow a theme controller pass none while its settings load or have failed.
  void showThemeMode(std::optional<ThemeMode> mode);

  [[nodiscard]] std::vector<std::string> sectionTitles() const;

 private:
  void showLastSection();

  UIPreferencesBase preferences_;
  bool followsThemeController_ = false;
  AppearanceSettingsCallbacks callbacks_;
  ColorScheme scheme_;

  std::unique_ptr<ThemeModeSelector> themeMode_;
  std::unique_ptr<SettingsSection> themeSection_;
  SegmentedChoice style_;
  std::unique_ptr<SettingsSection> styleSection_;
  SegmentedChoice colorMode_;
  std::unique_ptr<SettingsSection> colorModeSection_;

  // Gradient Style, while the gradient is on.
  std::unique_ptr<Gtk::Box> gradientContent_;
  std::unique_ptr<Gtk::Label> presetHeading_;
  std::unique_ptr<GradientPresetGrid> presetGrid_;
  std::unique_ptr<CustomGradientBuilder> builder_;
  // Accent Color, while it is off.
  std::unique_ptr<AccentColorPicker> accentPicker_;
  std::unique_ptr<SettingsSection> lastSection_;
};

}  // namespace tessarel
