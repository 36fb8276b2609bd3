#pragma once

#include "platform/state/async_notifier_provider.h"
#include "shared/src/theme/ui_preferences_controller_mixin.h"

// The hub module's namesakes of the application's controllers: the same stored values, its own defaults.
namespace cadix {

// Writes only the six shared keys; the application's own keys in the stored object are kept.
class UIPreferencesController : public tessarel::UIPreferencesControllerMixin<tessarel::UIPreferencesBase> {
 public:
  // Accent 0xFF009688, system mode, the gradient on with "Sunset Glow", cupertino.
  [[nodiscard]] tessarel::UIPreferencesBase defaultPreferences() const override;

 protected:
  // Only the application's controller is applied to the screen: it reads the record just stored, so the accent,
  // gradient and style chosen here show at once.
  void settledSave() override;
};

extern const tessarel::platform::AsyncNotifierProvider<UIPreferencesController> uIPreferencesControllerProvider;

}  // namespace cadix
