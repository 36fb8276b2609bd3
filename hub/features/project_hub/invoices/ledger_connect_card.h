#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;

// "Accounting ledger" ("ledger_connect_card"): which ledger and tenant the project pushes its bills to. Lists the
// project's connections ("ledger_disconnect_" + id asks, then disconnects) and, once they are read, the connect form
// ("ledger_provider", "ledger_tenant", "ledger_connect"). The ledger choice and the typed tenant stay across the
// card's rebuilds; a connect empties the tenant, keeps the choice and is off until it ends. While the account is
// loading, or without an owner's or admin's right on the company, everything that sends is off and
// "ledger_connect_denied" says why. Main loop only; `container` outlives the card.
class LedgerConnectCard : public Gtk::Box {
 public:
  LedgerConnectCard(tessarel::platform::ProviderContainer& container, std::string projectId);

 private:
  void build();
  void connect();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  // Not managed: the form outlives the rebuilds of the list, taken out of the old card before it goes.
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box formRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::ComboBoxText provider_;
  Gtk::Entry tenant_;
  CadixButton* connectButton_ = nullptr;
  Gtk::Label* denied_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
