/*
 * Shows the appearance preferences as sections and reports the user's choices through callbacks,
 * leaving the stored record alone. A choice goes out, the host changes its record, and
 * setPreferences brings the new record back into the controls. The last section is rebuilt when
 * the gradient switch changes and updated in place otherwise, so the gradient controls and the
 * accent picker never exist together.
 */
#include "shared/src/widgets/appearance_settings_panel.h"

#include "shared/src/widgets/accent_color_picker.h"
#include "shared/src/widgets/custom_gradient_builder.h"
#include "shared/src/widgets/gradient_preset_grid.h"
#include "shared/src/widgets/settings_section.h"
#include "shared/src/widgets/theme_mode_selector.h"

namespace tessarel {
namespace {

// Segment indexes select from this table, so its order must match styleSegments, and its length
// the bound in styleIndex.
constexpr AppStyle kStyles[] = {AppStyle::material, AppStyle::cupertino, AppStyle::neumorphic};

std::vector<SegmentedChoice::Segment> styleSegments() {
  return {{"app_style_material", "✦", std::string(appStyleLabel(AppStyle::material)), ""},
          {"app_style_cupertino", "◇", std::string(appStyleLabel(AppStyle::cupertino)), ""},
          {"app_style_neumorphic", "❀", std::string(appStyleLabel(AppStyle::neumorphic)), ""}};
}

std::vector<SegmentedChoice::Segment> colorModeSegments() {
  return {{"color_mode_single", "◐", "Single Color", ""}, {"color_mode_gradient", "▤", "Gradient", ""}};
}

// Material gives 0 and neumorphic 2; a style outside the table falls back to 1, cupertino.
int styleIndex(AppStyle style) {
  for (int i = 0; i < 3; ++i) {
    if (kStyles[i] == style) return i;
  }
  return 1;
}

}  // namespace

AppearanceSettingsPanel::AppearanceSettingsPanel(const UIPreferencesBase& preferences,
                                                 AppearanceSettingsCallbacks callbacks, const ColorScheme& scheme)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 24),
      preferences_(preferences),
      callbacks_(std::move(callbacks)),
      scheme_(scheme),
      style_(styleSegments(), true,
             [this](int index) {
               if (callbacks_.onAppStyleChanged) callbacks_.onAppStyleChanged(kStyles[index]);
             }),
      colorMode_(colorModeSegments(), true, [this](int index) {
        // Segment 1 is Gradient and 0 is Single Color, the mapping setPreferences uses in reverse.
        if (callbacks_.onUseGradientChanged) callbacks_.onUseGradientChanged(index == 1);
      }) {
  set_name("appearance_settings_panel");
  set_halign(Gtk::ALIGN_FILL);
  themeMode_ = std::make_unique<ThemeModeSelector>(preferences_.themeMode, [this](ThemeMode mode) {
    if (callbacks_.onThemeModeChanged) callbacks_.onThemeModeChanged(mode);
  });
  themeSection_ = std::make_unique<SettingsSection>("Theme", *themeMode_);
  style_.set_halign(Gtk::ALIGN_START);
  styleSection_ = std::make_unique<SettingsSection>("Style", style_);
  colorMode_.set_halign(Gtk::ALIGN_START);
  colorModeSection_ = std::make_unique<SettingsSection>("Color Mode", colorMode_);
  for (SettingsSection* section : {themeSection_.get(), styleSection_.get(), colorModeSection_.get()}) {
    pack_start(*section, Gtk::PACK_SHRINK);
  }
  // lastSection_ is still null here, so this call builds the last section whichever way the switch
  // stands.
  setPreferences(preferences);
}

AppearanceSettingsPanel::~AppearanceSettingsPanel() = default;

void AppearanceSettingsPanel::setPreferences(const UIPreferencesBase& preferences) {
  // Compared before preferences_ is overwritten; after that the two switches would always be
  // equal.
  const bool swap = !lastSection_ || preferences.useGradient != preferences_.useGradient;
  preferences_ = preferences;
  // Once showThemeMode has been called, a new record no longer moves the theme row.
  if (!followsThemeController_) themeMode_->setCurrentMode(preferences_.themeMode);
  style_.setSelected(styleIndex(preferences_.appStyle));
  colorMode_.setSelected(preferences_.useGradient ? 1 : 0);
  if (swap) {
    // With the switch unchanged the controls are kept instead, so a record published from inside
    // one of their callbacks does not destroy the control that is still reporting.
    showLastSection();
  } else if (preferences_.useGradient) {
    presetGrid_->setSelectedPresetName(preferences_.gradientConfig ? preferences_.gradientConfig->presetName
                                                                   : std::nullopt);
    builder_->setInitialGradient(preferences_.gradientConfig);
  } else {
    accentPicker_->setCurrentColor(preferences_.accentColor);
  }
}

void AppearanceSettingsPanel::showThemeMode(std::optional<ThemeMode> mode) {
  followsThemeController_ = true;
  // Without a mode the selector keeps the one it last had.
  if (mode) themeMode_->setCurrentMode(*mode);
  themeSection_->set_visible(mode.has_value());
}

void AppearanceSettingsPanel::showLastSection() {
  // The section leaves the panel first, then containers go before the controls they hold. Both
  // sets are cleared, so the set that is not rebuilt stays null, and setPreferences must check
  // useGradient before it dereferences either.
  if (lastSection_) remove(*lastSection_);
  lastSection_.reset();
  gradientContent_.reset();
  presetHeading_.reset();
  presetGrid_.reset();
  builder_.reset();
  accentPicker_.reset();

  // Copied into both the grid and the builder, so presets and custom gradients reach the host
  // through the same callback.
  const auto reportGradient = [this](const GradientConfig& config) {
    if (callbacks_.onGradientChanged) callbacks_.onGradientChanged(config);
  };
  if (preferences_.useGradient) {
    gradientContent_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    presetHeading_ = std::make_unique<Gtk::Label>("Preset Gradients");
    presetHeading_->set_halign(Gtk::ALIGN_START);
    presetGrid_ = std::make_unique<GradientPresetGrid>(
        preferences_.gradientConfig ? preferences_.gradientConfig->presetName : std::nullopt, reportGradient,
        kPresetColumns, scheme_);
    builder_ = std::make_unique<CustomGradientBuilder>(preferences_.gradientConfig, reportGradient,
                                                       kApplyCustomGradient, scheme_);
    gradientContent_->pack_start(*presetHeading_, Gtk::PACK_SHRINK);
    gradientContent_->pack_start(*presetGrid_, Gtk::PACK_SHRINK);
    gradientContent_->pack_start(*builder_, Gtk::PACK_SHRINK);
    lastSection_ = std::make_unique<SettingsSection>("Gradient Style", *gradientContent_);
  } else {
    accentPicker_ = std::make_unique<AccentColorPicker>(preferences_.accentColor, scheme_, [this](Color color) {
      if (callbacks_.onAccentColorChanged) callbacks_.onAccentColorChanged(color);
    });
    lastSection_ = std::make_unique<SettingsSection>("Accent Color", *accentPicker_);
  }
  pack_start(*lastSection_, Gtk::PACK_SHRINK);
  show_all();
}

std::vector<std::string> AppearanceSettingsPanel::sectionTitles() const {
  std::vector<std::string> titles;
  // Reads the packed children, so the titles come in display order, and a hidden Theme section is
  // still listed. With the gradient on, the result is Theme, Style, Color Mode, Gradient Style.
  for (const Gtk::Widget* child : get_children()) {
    if (const auto* section = dynamic_cast<const SettingsSection*>(child)) titles.push_back(section->title());
  }
  return titles;
}

}  // namespace tessarel
