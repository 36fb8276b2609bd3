#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/triggers/models/trigger_scope.h"
#include "shared/src/triggers/widgets/trigger_scope_rules.h"

namespace Gtk {
class Notebook;
class Window;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct TriggerSettingsPageOptions {
  // The subject of the second tab; only a resolvable one gets a tab.
  std::optional<TriggerScope> scope;
  std::string subjectLabel;
  TriggerSettingsConfig config;
  TriggerSettingsTab initialTab = TriggerSettingsTab::yours;
  // The back button; none pops the page's route when it can be popped.
  std::function<void()> onClose;
};

// The "Triggers" page ("trigger_settings"): a title bar with back ("trigger-settings-back") and refresh
// ("trigger-settings-refresh", both lists), and the tabs ("trigger_settings_tabs") "Your triggers" and, for a
// resolvable subject, the subject's, each a TriggerScopeSection at most 900 wide. A link to the subject tab without
// a subject opens on "Your triggers". Refreshes both lists when its window becomes active again after it was not
// (the application comes back to the foreground). Main loop only.
class TriggerSettingsPage : public Gtk::Box {
 public:
  TriggerSettingsPage(platform::ProviderContainer& container, TriggerSettingsPageOptions options);
  ~TriggerSettingsPage() override;

  // Calls refresh on the owner list and on the subject's, when there is one.
  void refreshAll();

 private:
  void watchWindow();

  platform::ProviderContainer& container_;
  std::optional<TriggerScope> subject_;
  Gtk::Notebook* tabs_ = nullptr;
  Gtk::Window* window_ = nullptr;
  sigc::connection activeChanged_;
  bool wasInactive_ = false;
};

}  // namespace tessarel
