#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class LineItem;
class TicketDetailController;

// One support ticket, edited in place ("ticket_detail_body"): the header card with the type, severity and status
// chips ("ticket_status_dropdown", entries "ticket_status_entry_<WIRE>") over the name field ("ticket_name_field",
// saved on Enter only, "ticket_name_progress" meanwhile); the main column with the description
// ("ticket_description_text", "ticket_description_edit" or a double tap opens the editor), the bug fields and the
// comments ("ticket_comment_field", "ticket_comment_send" or "ticket_comment_progress"); the sidebar
// ("ticket_detail_sidebar") with the related assessment, the attachments ("ticket_attachment_add" or
// "ticket_attachment_progress"), the creator and the dates. From a window 900 wide the sidebar stands beside the
// main column, 320 wide. Its state (the two texts, the progress flags) and its writes are the ticket's
// TicketDetailController's in the container, which a body built again for the ticket binds again; update() hands it
// the store's ticket again. Main loop only; `container` outlives it.
class TicketDetailBody : public Gtk::ScrolledWindow {
 public:
  TicketDetailBody(platform::ProviderContainer& container, std::shared_ptr<LineItem> ticket);
  ~TicketDetailBody() override;

  // The same ticket as the store published it again.
  void update(std::shared_ptr<LineItem> ticket);
  [[nodiscard]] const std::shared_ptr<LineItem>& ticket() const;
  [[nodiscard]] TicketDetailController& controller() { return *controller_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  void syncFields();
  void editDescription();
  [[nodiscard]] Gtk::Widget* header();
  [[nodiscard]] Gtk::Widget* mainColumn();
  [[nodiscard]] Gtk::Widget* sidebar();
  [[nodiscard]] Gtk::Widget* comments();
  [[nodiscard]] Gtk::Widget* attachments();
  [[nodiscard]] Gtk::Widget* statusDropdown();
  [[nodiscard]] static platform::Future<void> editingDescription(Gtk::Widget& body,
                                                                 platform::ProviderContainer& container,
                                                                 std::string ticketId, std::string description);

  platform::ProviderContainer& container_;
  TicketDetailController* controller_ = nullptr;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  // The fields live across rebuilds, so typing and focus survive a republish.
  Gtk::TextView nameField_;
  Gtk::Box nameRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Spinner nameSpinner_;
  Gtk::TextView commentField_;
  Gtk::Box composer_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button sendButton_;
  Gtk::Spinner sendSpinner_;
  std::optional<bool> beside_;
  std::optional<bool> mobile_;
  bool syncing_ = false;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
