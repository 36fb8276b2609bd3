#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/settings_tab_selection.h"

namespace tessarel {

class SettingsTabSwitcher;

// The page of "/settings": the tab switcher over the selected tab's view, which is made each time its tab is
// chosen (a view switched away from goes, with its state). The requested tab is read once, when the screen is
// made; the company decides whether "Users" is offered, and the selection follows its tab by title as tabs come
// and go. A selection leaves the address as it is. The calibration tab gets "sub" and the onboarding flag. The
// invitations are watched so that they stay loaded while the screen shows. Named "SettingsScreen". Main loop only.
class SettingsScreen : public Gtk::Box {
 public:
  SettingsScreen(platform::ProviderContainer& container, std::optional<std::string> requestedTab,
                 std::optional<std::string> sub = std::nullopt, bool onboarding = false);
  ~SettingsScreen() override;

  [[nodiscard]] std::string selectedTitle() const { return selection_.title.value_or(""); }
  [[nodiscard]] const std::vector<SettingsTab>& tabs() const { return tabs_; }
  void select(int index);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  [[nodiscard]] bool hasCompany() const;
  // Coalesces the changes of one turn into one rebuild.
  void rebuildSoon();
  void rebuild();
  void showSelectedView();

  platform::ProviderContainer& container_;
  std::optional<std::string> sub_;
  bool onboarding_;
  SettingsTabSelection selection_;
  std::vector<SettingsTab> tabs_;
  std::string shownView_;
  bool narrow_ = false;
  bool reduceMotion_ = false;
  bool rebuildPending_ = false;
  Gtk::Box* column_ = nullptr;
  Gtk::Box* switcherSlot_ = nullptr;
  Gtk::Box* page_ = nullptr;
  sigc::connection themed_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
