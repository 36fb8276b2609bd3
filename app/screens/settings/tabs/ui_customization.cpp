#include "app/screens/settings/tabs/ui_customization.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "app/screens/settings/tabs/settings_tab_labels.h"
#include "app/widgets/context_extensions.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {

UICustomization::UICustomization(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("UICustomization");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*settingsTabLabel("Appearance", {.namedSize = "large", .weight = 700}), false, false);
  auto* lead = settingsTabLabel("Customize the look and feel of your application.", {});
  lead->set_opacity(0.7);
  column->pack_start(*lead, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_margin_top(8);
  column->pack_start(*body_, false, false);
  auto* card = Gtk::make_managed<ContentCard>(*column, ThemeStyleProvider::currentTheme(),
                                              ContentCardOptions{.padding = EdgeInsets::all(20)});
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->property_margin() = 16;
  page->pack_start(*card, false, false);
  scroller->add(*page);
  pack_start(*scroller, true, true);
  platform::bindProvider(
      *this, container_, uIPreferencesControllerProvider,
      [this](const platform::AsyncValue<AppUIPreferences>& preferences) {
        const int next = preferences.value() ? 2 : preferences.hasError() ? 1 : 0;
        // The panel follows each record itself; only a change of state rebuilds the body.
        if (next == shown_ && next != 1) return;
        shown_ = next;
        discardChildren(*body_);
        if (next == 0) {
          body_->pack_start(*makeCentredProgress("ui_customization_spinner", kCentredProgressSize, ProgressSpace::row),
                            false, false, 24);
        } else if (next == 1) {
          body_->pack_start(*settingsTabLabel("Error: " + preferences.error()->message(), {}, "ui_customization_error"),
                            false, false);
        } else {
          AppearanceSettingsHostOptions options{
              .showInfoToast = [this](const std::string& text) { showInfoToast(*this, text); },
              .scheme = ThemeStyleProvider::currentTheme().colorScheme};
          body_->pack_start(*Gtk::manage(makeAppearanceSettingsPanel(container_, uIPreferencesControllerProvider,
                                                                     themeControllerProvider, options)
                                             .release()),
                            false, false);
        }
        body_->show_all();
      });
  show_all();
}

}  // namespace tessarel
