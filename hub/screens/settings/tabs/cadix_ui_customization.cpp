/*
 * Makes the appearance tab by handing this box and the module's two providers to the shared page
 * builder.
 */
#include "hub/screens/settings/tabs/cadix_ui_customization.h"

#include "hub/providers/hub_theme_controller.h"
#include "hub/providers/hub_ui_preferences_controller.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "shared/src/widgets/ui_customization_page.h"

namespace cadix {

UICustomization::UICustomization(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("UICustomization");
  // The toast callback captures nothing and uses the widget it is handed, so it doesn't depend on
  // this box.
  tessarel::fillUICustomizationPage(
      *this, container, uIPreferencesControllerProvider, themeControllerProvider,
      [](Gtk::Widget& context, const std::string& text) { showInfoToast(context, text); });
  show_all();
}

}  // namespace cadix
