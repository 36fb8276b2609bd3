/*
 * Lays out a page with a back bar, a separator and the prompt list, which takes the remaining
 * height. The list does its own loading and editing; the page adds only the way back.
 */
#include "app/screens/settings/tabs/custom_prompts_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>

#include "app/screens/settings/tabs/custom_prompts_tab.h"
#include "platform/router/navigator.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

CustomPromptsScreen::CustomPromptsScreen(platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("CustomPromptsScreen");
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  bar->property_margin() = 8;
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_name("custom_prompts_back");
  nameIconControl(*back, "Back");
  back->set_relief(Gtk::RELIEF_NONE);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  back->add(*icon);
  back->signal_clicked().connect([this] {
    // The navigator is looked up at the click, when the page is in the window; inside the
    // constructor the page has no parent yet through which to find one.
    const platform::Navigator navigator = platform::Navigator::of(*this);
    if (navigator.canPop()) navigator.pop();
  });
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  tab_ = Gtk::make_managed<CustomPromptsTab>(container);
  pack_start(*tab_, true, true);
  // Pushed over a page already on screen, nothing else shows the new page's parts.
  show_all_children();
}

}  // namespace tessarel
