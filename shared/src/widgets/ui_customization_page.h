#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/security_tab_parts.h"
#include "shared/src/widgets/settings_tab_labels.h"

namespace tessarel {

// The page of a "UI" tab, put into `page`: "Appearance" over the shared appearance panel of one module's preferences
// and theme controllers, a spinner while the preferences load and "Error: " with the error when they failed.
// `showInfoToast` shows "Gradient applied!" the module's way. Included by the UI tabs alone (a template); main loop
// only, the container outlives the page.
template <class PreferencesProvider, class ThemeProvider>
void fillUICustomizationPage(Gtk::Box& page, platform::ProviderContainer& container,
                             const PreferencesProvider& preferences, const ThemeProvider& theme,
                             std::function<void(Gtk::Widget& context, const std::string& text)> showInfoToast) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*settingsTabLabel("Appearance", {.namedSize = "large", .weight = 700}), false, false);
  auto* lead = settingsTabLabel("Customize the look and feel of your application.", {});
  lead->set_opacity(0.7);
  column->pack_start(*lead, false, false);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body->set_margin_top(8);
  column->pack_start(*body, false, false);
  auto* card = Gtk::make_managed<ContentCard>(*column, ThemeStyleProvider::currentTheme(),
                                              ContentCardOptions{.padding = EdgeInsets::all(20)});
  // The mode chosen on this page changes the screen's theme under it.
  followCardTheme(*card);
  auto* margins = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  margins->property_margin() = 16;
  margins->pack_start(*card, false, false);
  scroller->add(*margins);
  page.pack_start(*scroller, true, true);
  // What the body shows: 0 loading, 1 failed, 2 the panel; the panel itself follows each record.
  auto shown = std::make_shared<int>(-1);
  platform::bindProvider(
      page, container, preferences,
      [&container, &preferences, &theme, body, shown, showInfoToast](const typename PreferencesProvider::Value& state) {
        const int next = state.value() ? 2 : state.hasError() ? 1 : 0;
        if (next == *shown && next != 1) return;
        *shown = next;
        discardChildren(*body);
        if (next == 0) {
          body->pack_start(*makeCentredProgress("ui_customization_spinner", kCentredProgressSize, ProgressSpace::row),
                           false, false, 24);
        } else if (next == 1) {
          body->pack_start(*settingsTabLabel("Error: " + state.error()->message(), {}, "ui_customization_error"), false,
                           false);
        } else {
          AppearanceSettingsHostOptions options{
              .showInfoToast = [body, showInfoToast](const std::string& text) { showInfoToast(*body, text); },
              .scheme = ThemeStyleProvider::currentTheme().colorScheme};
          body->pack_start(*Gtk::manage(makeAppearanceSettingsPanel(container, preferences, theme, options).release()),
                           false, false);
        }
        body->show_all();
      });
}

}  // namespace tessarel
