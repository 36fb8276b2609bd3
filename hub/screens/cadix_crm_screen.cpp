/*
 * Puts the application's contacts screen in this box and connects the two: its messages come out
 * as toasts on this box, its refresh goes on to the project provider, and the projects that
 * provider then holds come back in through the binding.
 */
#include "hub/screens/cadix_crm_screen.h"

#include "app/screens/contacts/contacts_screen.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"

namespace cadix {

CrmScreen::CrmScreen(tessarel::platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("CrmScreen");
  tessarel::ContactsScreenOptions options;
  options.showAppBar = true;
  options.onMessage = [this](const std::string& text, bool isError) {
    if (isError) {
      showErrorToast(*this, text);
    } else {
      showInfoToast(*this, text);
    }
  };
  // The re-fetch is spawned in scope_, so the handler does not wait for it and the work belongs to
  // this screen.
  options.onRefresh = [this, &container] {
    tessarel::platform::spawn(scope_, container.notifier(projectProvider).refresh());
  };
  auto* screen = Gtk::make_managed<tessarel::ContactsScreen>(container, std::move(options));
  // The module's projects are where the view finds the people it suggests.
  tessarel::platform::bindProvider(*screen, container, projectProvider,
                                   [screen](const auto& projects) { screen->setProjects(projects); });
  pack_start(*screen, true, true);
  show_all();
}

}  // namespace cadix
