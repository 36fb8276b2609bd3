#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <cstddef>

#include "app/screens/tickets/ticket_list_rules.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class TicketFilterBar;

// The account's support tickets at "/tickets" ("tickets_screen"): the filter bar over the store's list grouped by
// status, or its spinner ("tickets_loading"), error ("tickets_error" with "Retry"), empty state ("tickets_empty",
// "New ticket" whatever the filters) or "No tickets match your filters" ("tickets_no_matches"). A card opens
// "/tickets/<id>"; "New ticket" opens the bug report dialog, also as the page action while "/tickets" is the active
// location. The filters live with the screen. Pulling past the list's top, or "tickets_refresh", reloads the store.
// Store and theme changes of one turn rebuild the content once. Main loop only; `container` outlives the screen.
class TicketsScreen : public Gtk::Box {
 public:
  explicit TicketsScreen(platform::ProviderContainer& container);
  ~TicketsScreen() override;

  [[nodiscard]] const TicketFilters& filters() const { return filters_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 private:
  void rebuild();
  void setFilters(TicketFilters next);
  void openCreateDialog();
  void refresh();
  void syncPageActions();

  platform::ProviderContainer& container_;
  TicketFilters filters_;
  TicketSearchTexts searchTexts_;
  TicketFilterBar* bar_ = nullptr;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ScrolledWindow scroller_;
  std::size_t rebuilds_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
