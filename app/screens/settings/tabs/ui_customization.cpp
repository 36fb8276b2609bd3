/*
 * Fills its box with the shared customization page, giving it the providers of the application's
 * preferences and theme controllers and a callback that shows the page's messages as info toasts.
 */
#include "app/screens/settings/tabs/ui_customization.h"

#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/ui_customization_page.h"

namespace tessarel {

UICustomization::UICustomization(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("UICustomization");
  fillUICustomizationPage(*this, container_, uIPreferencesControllerProvider, themeControllerProvider,
                          [](Gtk::Widget& context, const std::string& text) { showInfoToast(context, text); });
  show_all();
}

}  // namespace tessarel
