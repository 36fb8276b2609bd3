#include "app/widgets/layouts/appearance_quick_picker.h"

#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <optional>

#include "app/widgets/context_extensions.h"
#include "app/widgets/layouts/anchored_popover.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/appearance_settings_host.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// The title and the module's appearance panel, scrolled when the window is short.
Gtk::Box* makeAppearanceContent(platform::ProviderContainer& container, int width) {
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->property_margin() = 16;
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup("<b>Appearance</b>");
  title->set_xalign(0);
  content->pack_start(*title, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(520);
  scroller->set_size_request(width, -1);
  scroller->add(*Gtk::manage(
      makeAppearanceSettingsPanel(container, uIPreferencesControllerProvider, themeControllerProvider).release()));
  content->pack_start(*scroller, true, true);
  return content;
}

// What an accent, preset or custom-gradient choice changes; a theme-mode chip changes none of it.
struct ColourChoice {
  Color accent;
  bool useGradient = false;
  std::optional<GradientConfig> gradient;

  friend bool operator==(const ColourChoice&, const ColourChoice&) = default;
};

ColourChoice colourChoiceOf(const platform::AsyncValue<AppUIPreferences>& state) {
  const AppUIPreferences preferences = state.value() ? *state.value() : AppUIPreferences{};
  return {preferences.accentColor, preferences.useGradient, preferences.gradientConfig};
}

// Runs `close` once a colour choice has been stored while `view` shows: accent, preset and custom-gradient choices
// close the view, theme-mode chips leave it open.
void closeOnColourChoice(Gtk::Widget& view, platform::ProviderContainer& container, std::function<void()> close) {
  const ColourChoice opened = colourChoiceOf(container.read(uIPreferencesControllerProvider));
  platform::bindProvider(view, container, uIPreferencesControllerProvider,
                         [opened, close = std::move(close)](const platform::AsyncValue<AppUIPreferences>& next) {
                           if (colourChoiceOf(next) != opened) close();
                         });
}

}  // namespace

AppearanceQuickPicker::AppearanceQuickPicker(platform::ProviderContainer& container) : container_(container) {
  set_name("appearance_quick_picker");
  set_tooltip_text("Appearance");
  get_style_context()->add_class("chrome-button");
  set_size_request(32, 32);
  add(*makeMaterialIcon("palette", 18));
  signal_clicked().connect([this] {
    auto* card = Gtk::make_managed<Gtk::Frame>();
    card->set_name("appearance_popover");
    card->get_style_context()->add_class("card");
    card->get_style_context()->add_class("background");
    card->add(*makeAppearanceContent(container_, 320));
    closeOnColourChoice(*card, container_, [card] { closeAnchoredPopover(*card); });
    static_cast<void>(showAnchoredPopover(*this, *card));
  });
}

void showMobileAppearanceDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  auto* store = &container;
  static_cast<void>(showOverlayDialog<bool>(context, [store](OverlayDialogComplete<bool> complete) {
    auto dialog = std::make_unique<Gtk::Frame>();
    dialog->set_name("mobile_appearance_dialog");
    dialog->get_style_context()->add_class("card");
    dialog->get_style_context()->add_class("background");
    Gtk::Box* content = makeAppearanceContent(*store, 300);
    auto* close = Gtk::make_managed<Gtk::Button>("Close");
    close->set_halign(Gtk::ALIGN_END);
    close->signal_clicked().connect([complete] { complete(true); });
    content->pack_start(*close, false, false);
    dialog->add(*content);
    closeOnColourChoice(*dialog, *store, [complete] { complete(true); });
    dialog->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(dialog));
  }));
}

}  // namespace tessarel
