#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// One tab of the settings screen: its title (the "tab" query value) and the code name of its view.
struct SettingsTabEntry {
  std::string_view title;
  std::string_view view;
};
[[nodiscard]] const std::vector<SettingsTabEntry>& settingsTabEntries();

// What "/settings" shows until the settings screen is built: the row of tab titles ("settings_tab_<title>") over
// the chosen tab, which is the requested title when it names one, else the first. "Integrations" shows its tab,
// "Calibration" its tab (with the query's "sub" and "onboarding"); every other title a stand-in naming its view. A
// tab's view is made each time it is chosen. Named "SettingsScreen". Main loop only.
class SettingsTabsStandIn : public Gtk::Box {
 public:
  SettingsTabsStandIn(platform::ProviderContainer& container, std::optional<std::string> requestedTab,
                      std::optional<std::string> sub = std::nullopt, bool onboarding = false);

  [[nodiscard]] const std::string& selectedTitle() const { return selected_; }
  void select(const std::string& title);

 private:
  [[nodiscard]] bool hasCompany() const;
  void buildRow();

  platform::ProviderContainer& container_;
  std::optional<std::string> sub_;
  bool onboarding_;
  std::string selected_;
  Gtk::Box* tabs_ = nullptr;
  Gtk::Box* page_ = nullptr;
  bool showsUsers_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
