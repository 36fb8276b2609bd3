#include "hub/providers/hub_ui_preferences_controller.h"

namespace cadix {

tessarel::UIPreferencesBase UIPreferencesController::defaultPreferences() const {
  tessarel::UIPreferencesBase record;
  record.useGradient = true;
  record.gradientConfig = tessarel::GradientPresets::sunsetGlow();
  return record;
}

const tessarel::platform::AsyncNotifierProvider<UIPreferencesController> uIPreferencesControllerProvider =
    tessarel::platform::AsyncNotifierProvider<UIPreferencesController>("uIPreferencesControllerProvider");

}  // namespace cadix
