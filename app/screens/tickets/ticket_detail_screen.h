#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class ChromeGradientSurface;
class DecoratedBox;
class SplitViewController;
class TicketDetailBody;

// The page of one support ticket at "/tickets/<id>" ("ticket_detail_screen"), found in the ticket store's list,
// never fetched: a 64-high bar on the active header gradient with "Back" ("ticket_detail_back") and "Ticket", over
// the store's spinner ("ticket_detail_loading"), its error ("ticket_detail_error", "Error: " and the error),
// "Ticket not found" ("ticket_detail_not_found", "Back to tickets") or the ticket. From a window 1000 wide the
// list of every ticket ("ticket_list_pane", 320 to 520, 380 at first) stands beside the ticket (at least 420) with
// a divider of 12 whose place survives republishes; narrower, the ticket alone. The body keeps its state while the
// same ticket stays in the same layout. Main loop only; `container` outlives the screen.
class TicketDetailScreen : public Gtk::Box {
 public:
  TicketDetailScreen(platform::ProviderContainer& container, std::string ticketId);
  ~TicketDetailScreen() override;

  [[nodiscard]] TicketDetailBody* body() const { return body_; }
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  void showFace(Gtk::Widget* face);
  void showTicket(const std::shared_ptr<class LineItem>& ticket, bool wide);
  void fillListPane();

  platform::ProviderContainer& container_;
  std::string ticketId_;
  ChromeGradientSurface* bar_ = nullptr;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Widget* face_ = nullptr;
  TicketDetailBody* body_ = nullptr;
  DecoratedBox* listPane_ = nullptr;
  std::shared_ptr<SplitViewController> splitController_;
  std::optional<bool> wide_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
