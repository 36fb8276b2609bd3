/*
 * Wraps the shared trigger settings page in a box that it fills, adding the module's toast and
 * permission to create.
 */
#include "hub/screens/settings/tabs/triggers_tab.h"

#include "hub/shared/cadix/cadix_toasts.h"
#include "shared/src/triggers/widgets/trigger_settings_page.h"

namespace cadix {

TriggersTab::TriggersTab(tessarel::platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("TriggersTab");
  // The page gets all the space and no scroller is put around it here, unlike a tab that scrolls
  // its own card.
  auto* page = Gtk::make_managed<tessarel::TriggerSettingsPage>(
      container,
      tessarel::TriggerSettingsPageOptions{
          .config = {.onMessage = [](Gtk::Widget& context, const std::string& text) { showInfoToast(context, text); },
                     .allowCreate = true}});
  pack_start(*page, true, true);
  show_all();
}

}  // namespace cadix
