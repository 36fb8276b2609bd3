#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <memory>

#include <string>
#include <vector>

#include "hub/models/cadix_config.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/settings_tab_selection.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's own page of "/settings" (stand-alone only): "Settings" over the application's tab switcher (buttons
// from 768 wide, the selector and its sheet "Select Tab" below) and the selected tab's view, made each time it is
// chosen. The tab list follows the module's company ("Users" only with a loaded company); the selection keeps its
// position as tabs come and go, and falls back to the first tab past the end. Opens on the first tab. Named
// "SettingsScreen". Main loop only; the container outlives the screen.
class SettingsScreen : public Gtk::Box {
 public:
  // The user's details and security tabs are the ones `config` carries.
  SettingsScreen(tessarel::platform::ProviderContainer& container, std::shared_ptr<const CadixConfig> config);
  ~SettingsScreen() override;

  [[nodiscard]] int selectedIndex() const { return selected_; }
  [[nodiscard]] const std::vector<tessarel::SettingsTab>& tabs() const { return tabs_; }
  void select(int index);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  [[nodiscard]] bool hasCompany() const;
  void rebuild();
  void showSelectedView();
  [[nodiscard]] Gtk::Widget* makeTabView(const tessarel::SettingsTab& tab);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const CadixConfig> config_;
  int selected_ = 0;
  std::vector<tessarel::SettingsTab> tabs_;
  // The view on show and the position it was made for.
  std::string shownView_;
  bool narrow_ = false;
  Gtk::Box* switcherSlot_ = nullptr;
  Gtk::Box* page_ = nullptr;
  sigc::connection themed_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
