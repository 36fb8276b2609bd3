/*
 * Defines the single application-wide provider through which views reach the appearance
 * preferences controller.
 */
#include "shared/src/theme/ui_preferences_controller.h"

namespace tessarel {

const platform::AsyncNotifierProvider<UIPreferencesController> uIPreferencesControllerProvider =
    platform::AsyncNotifierProvider<UIPreferencesController>("uIPreferencesControllerProvider").forApplication();

}  // namespace tessarel
