/*
 * Builds the appearance panel once per opening and puts it in one of two frames: a popover
 * anchored to the button, or an overlay dialog. Both go through makeAppearanceContent and pass it
 * their own closing callback, so the content does not know which frame holds it. The panel gets
 * its theme mode through a provider binding made on the panel itself. The future of each
 * presentation is spawned in the scope of the widget that opened it.
 */
#include "app/widgets/layouts/appearance_quick_picker.h"

#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <optional>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The title and the module's appearance panel, scrolled when the window is short. `close` runs once an accent, a
// preset or a custom gradient is chosen; theme modes, styles and the colour mode leave the view open. The theme row
// follows the theme controller and is empty while its settings load or have failed.
Gtk::Box* makeAppearanceContent(platform::ProviderContainer& container, int width, std::function<void()> close) {
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->property_margin() = 16;
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup(textSpan("Appearance", {.weight = 700}));
  title->set_xalign(0);
  content->pack_start(*title, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller asks for the panel's natural height up to the cap below: a panel 300 high gets
  // 300, one 700 high gets 520 and scrolls. Without this a scrolled window would ask for only a
  // small minimum height.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(520);
  scroller->set_size_request(width, -1);
  // release() ends the returned pointer's ownership and Gtk::manage passes it to the container the
  // panel is added to below. `close` is moved from here and must not be used afterwards.
  AppearanceSettingsPanel* panel =
      Gtk::manage(makeAppearanceSettingsPanel(container, uIPreferencesControllerProvider, themeControllerProvider,
                                              {.onColourChosen = std::move(close)})
                      .release());
  platform::bindProvider(*panel, container, themeControllerProvider,
                         [panel](const platform::AsyncValue<ThemeSettings>& settings) {
                           // A value alone is not enough: one that is still present during loading
                           // or beside an error gives nullopt too. The value is dereferenced only
                           // after this test.
                           const bool settled = settings.value() && !settings.isLoading() && !settings.hasError();
                           panel->showThemeMode(settled ? std::optional(settings.value()->themeMode) : std::nullopt);
                         });
  scroller->add(*panel);
  content->pack_start(*scroller, true, true);
  return content;
}

}  // namespace

AppearanceQuickPicker::AppearanceQuickPicker(platform::ProviderContainer& container) : container_(container) {
  set_name("appearance_quick_picker");
  nameIconControl(*this, "Appearance");
  get_style_context()->add_class("chrome-button");
  set_size_request(32, 32);
  add(*makeMaterialIcon("palette", 18));
  signal_clicked().connect([this] {
    auto* card = Gtk::make_managed<Gtk::Frame>();
    card->set_name("appearance_popover");
    card->get_style_context()->add_class("card");
    card->get_style_context()->add_class("background");
    // The callback holds the card as a plain pointer; it is handed to the panel inside that same
    // card. Each click makes a new card, so no selection or scroll position carries over here.
    card->add(*makeAppearanceContent(container_, 320, [card] { closeAnchoredPopover(*card); }));
    platform::spawn(platform::widgetScope(*this), showAnchoredPopover(*this, *card));
  });
}

void showMobileAppearanceDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  // The builder keeps only this pointer, not ownership, so the container must still exist when the
  // dialog is built and while its panel is in use.
  auto* store = &container;
  platform::spawn(platform::widgetScope(context),
                  showOverlayDialog<bool>(context, [store](OverlayDialogComplete<bool> complete) {
                    auto dialog = std::make_unique<Gtk::Frame>();
                    dialog->set_name("mobile_appearance_dialog");
                    dialog->get_style_context()->add_class("card");
                    dialog->get_style_context()->add_class("background");
                    Gtk::Box* content = makeAppearanceContent(*store, 300, [complete] { complete(true); });
                    auto* close = Gtk::make_managed<Gtk::Button>("Close");
                    close->set_halign(Gtk::ALIGN_END);
                    close->signal_clicked().connect([complete] { complete(true); });
                    // Packed into the outer box after the scroller, not inside it, so the button
                    // stays in view while a long panel scrolls.
                    content->pack_start(*close, false, false);
                    dialog->add(*content);
                    dialog->show_all();
                    return std::unique_ptr<Gtk::Widget>(std::move(dialog));
                  }));
}

}  // namespace tessarel
