/*
 * Wraps one TriggerSettingsPage that fills the box. The constructor turns the assessment uid into
 * an optional scope, hands it to the page with the starting tab, and wires the page's messages to
 * toasts and its close to the router.
 */
#include "app/screens/settings/triggers_settings_screen.h"

#include <optional>

#include "app/core/route_paths.h"
#include "platform/router/navigator.h"
#include "shared/src/triggers/widgets/trigger_settings_page.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

TriggersSettingsScreen::TriggersSettingsScreen(platform::ProviderContainer& container, const std::string& assessmentUid,
                                               TriggerSettingsTab tab)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("triggers_settings_screen");
  std::optional<TriggerScope> scope;
  // Trimming only decides whether there is a scope: "  " gives none, while " a1 " gives a board
  // scope with its spaces still on.
  if (!trimText(assessmentUid).empty()) scope = TriggerScope::board(assessmentUid);
  auto* page = Gtk::make_managed<TriggerSettingsPage>(
      container,
      TriggerSettingsPageOptions{
          .scope = std::move(scope),
          .subjectLabel = "This assessment",
          .config = {.onMessage = [](Gtk::Widget& context, const std::string& text) { (void)showToast(context, text); },
                     .allowCreate = true},
          .initialTab = tab,
          .onClose = [this] { platform::Navigator::of(*this).go(kSettingsLocation); }});
  pack_start(*page, true, true);
  show_all();
}

}  // namespace tessarel
