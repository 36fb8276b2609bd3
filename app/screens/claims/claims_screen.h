#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "app/services/providers/claim_view_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class ComboBoxText;
class SearchEntry;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Event;

// The user's claims at "/claims" ("claims_screen"): the search field and status menu, which narrow the shown page
// only, over the claims area: a spinner ("claims_loading"), "Error loading claims" with "Retry" ("claims_error"),
// "No claims found" ("claims_empty"), "No claims match your filters" with "Clear Filters" ("claims_no_match"), or
// the page's list. After its first frame it re-pages the kept list; "Retry", "Refresh" and a created assessment
// load it from the backend again. Main loop only; `container` outlives the screen, and what it started touches it
// no more once it is gone.
class ClaimsScreen : public Gtk::Box {
 public:
  explicit ClaimsScreen(platform::ProviderContainer& container);
  ~ClaimsScreen() override;

  [[nodiscard]] Gtk::SearchEntry& searchField() { return *search_; }
  [[nodiscard]] Gtk::ComboBoxText& statusMenu() { return *status_; }

 private:
  void rebuild();
  void buildFilters();
  void refreshEvents(bool reload);
  void openDetails(const std::shared_ptr<Event>& event);
  void clearFilters();

  platform::ProviderContainer& container_;
  Gtk::Box* filtersHolder_ = nullptr;
  Gtk::Box* filters_ = nullptr;
  Gtk::SearchEntry* search_ = nullptr;
  Gtk::ComboBoxText* status_ = nullptr;
  Gtk::Box* area_ = nullptr;
  std::string searchText_;
  ClaimStatusFilter filter_ = ClaimStatusFilter::all;
  bool mobile_ = false;
  bool themeFollowed_ = false;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
