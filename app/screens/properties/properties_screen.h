#pragma once

#include <gtkmm/box.h>

#include <array>
#include <cstddef>
#include <memory>

#include "app/screens/properties/property_list_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class ComboBoxText;
class Entry;
class Popover;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Property;

// The signed-in user's properties at "/properties" ("properties_screen"): the search and filter bar, the tab
// switcher ("properties_tab_<n>") and the current tab's list; a spinner ("properties_loading") or a load failure
// with "Retry" ("properties_error", "properties_retry") before. "Team" joins the tabs while the team has
// properties; losing the selected one selects "All Properties". Publishes "Filter" and "Add Property" into the
// shell's header while "/properties" is shown. Provider changes of one turn rebuild the lists once. Main loop only;
// `container` outlives the screen.
class PropertiesScreen : public Gtk::Box {
 public:
  explicit PropertiesScreen(platform::ProviderContainer& container);
  ~PropertiesScreen() override;

  [[nodiscard]] int selectedTab() const { return selected_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }
  // The open property actions menu ("property_actions_menu"), which floats outside the screen's tree; else null.
  [[nodiscard]] Gtk::Widget* actionsMenu();

 private:
  void rebuild();
  void buildSearchBar();
  void publishPageActions();
  void selectTab(int index);
  void showActions(std::shared_ptr<Property> property, Gtk::Widget& at);
  void openProperty(const std::shared_ptr<Property>& property);
  void goBack();

  platform::ProviderContainer& container_;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::Box* searchBar_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::ComboBoxText* typeFilter_ = nullptr;
  Gtk::ComboBoxText* statusFilter_ = nullptr;
  Gtk::Box* tabs_ = nullptr;
  Gtk::Box* page_ = nullptr;
  std::unique_ptr<Gtk::Popover> menu_;
  int tabCount_ = 4;
  int selected_ = 0;
  bool narrow_ = false;
  bool themeFollowed_ = false;
  std::size_t rebuilds_ = 0;
  // Each tab's ticked boxes, by PropertiesTab.
  std::array<PropertySelection, 5> selections_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
