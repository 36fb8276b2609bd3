/*
 * Gives the mixin this module's defaults and, once a save settles, has the application's
 * controller build again.
 */
#include "hub/providers/hub_ui_preferences_controller.h"

#include "platform/state/provider_container.h"
#include "shared/src/theme/ui_preferences_controller.h"

namespace cadix {

tessarel::UIPreferencesBase UIPreferencesController::defaultPreferences() const {
  tessarel::UIPreferencesBase record;
  record.useGradient = true;
  record.gradientConfig = tessarel::GradientPresets::sunsetGlow();
  return record;
}

// The tessarel:: qualifier matters: unqualified, the name would mean this namespace's own
// provider, and the application's controller would not be invalidated.
void UIPreferencesController::settledSave() { ref().container().invalidate(tessarel::uIPreferencesControllerProvider); }

const tessarel::platform::AsyncNotifierProvider<UIPreferencesController> uIPreferencesControllerProvider =
    tessarel::platform::AsyncNotifierProvider<UIPreferencesController>("uIPreferencesControllerProvider");

}  // namespace cadix
