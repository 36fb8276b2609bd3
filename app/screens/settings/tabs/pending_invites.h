#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

class PendingInvitesController;
class UserRole;

// The "Invites" tab: the companies that invited the signed-in user, as a table from 768 wide and as cards below,
// each with "Accept" and "Decline". Redraws from pendingInvitesProvider and binds its answers'
// PendingInvitesController, which sends each answer once and tells its outcome to the tab shown then. Named
// "PendingInvites". Main loop only.
class PendingInvites : public Gtk::Box {
 public:
  explicit PendingInvites(platform::ProviderContainer& container);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  using Invites = std::vector<std::shared_ptr<UserRole>>;

  void rebuild();
  [[nodiscard]] Gtk::Widget* makeTable(const Invites& invites);
  [[nodiscard]] Gtk::Widget* makeCards(const Invites& invites);
  [[nodiscard]] Gtk::Widget* makeButtons(const std::shared_ptr<UserRole>& invite, bool equalWidths);

  platform::ProviderContainer& container_;
  PendingInvitesController* controller_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Widget* refresh_ = nullptr;
  MobileLayoutWatch layout_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
