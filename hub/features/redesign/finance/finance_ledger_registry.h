#pragma once

#include <gtkmm/box.h>

#include <optional>

#include "hub/models/cadix_finance_ledger.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {
class BusyButton;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class LedgerConnectionController;

// The company's ledger connections ("ledger_registry"): "Accounting integrations" with the count and the refresh
// ("refresh_ledger_registry"), then the load error with "Retry", a spinner, the empty text, or one card per
// connection in reply order. Follows cadixFinanceCompanyLedgerConnectionsProvider. Main loop only; the container
// outlives the section.
class CadixFinanceLedgerRegistrySection : public Gtk::Box {
 public:
  explicit CadixFinanceLedgerRegistrySection(tessarel::platform::ProviderContainer& container);

 private:
  tessarel::platform::ProviderContainer& container_;
  Gtk::Label* count_ = nullptr;
  Gtk::Box* body_ = nullptr;
};

// One connection ("ledger_card_<id>"): ledger and status, project, tenant and owner, sync health, the mapping
// summary, and "Edit mapping" with, for a connected ledger, "Pull payments" and "Disconnect"; all three off while a
// pull or disconnect runs. The writes are the connection's controller's, which a card made again on a reload binds
// too and whose outcome the card bound when it ends shows.
class LedgerConnectionCard : public Gtk::Box {
 public:
  LedgerConnectionCard(tessarel::platform::ProviderContainer& container, CadixFinanceCompanyLedgerConnection row);

 private:
  [[nodiscard]] static tessarel::platform::Future<void> editMapping(LedgerConnectionCard* self,
                                                                    tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> disconnect(LedgerConnectionCard* self,
                                                                   tessarel::platform::CancellationToken alive);
  void show(LedgerConnectionController& controller);

  tessarel::platform::ProviderContainer& container_;
  CadixFinanceCompanyLedgerConnection row_;
  LedgerConnectionController* controller_ = nullptr;
  Gtk::Button* edit_ = nullptr;
  tessarel::BusyButton* pull_ = nullptr;
  Gtk::Button* disconnect_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

// The mapping dialog ("ledger_mapping_dialog"), titled "<ledger> field mapping": the five references and one
// tracking value per cost type, "Cancel" and "Save". Completes with true once saved, false when cancelled, none when
// dismissed; a failed save keeps it open with "Save failed: " and the error as a toast.
struct CadixFinanceLedgerMappingDialog {
  [[nodiscard]] static tessarel::platform::Future<std::optional<bool>> show(
      Gtk::Widget& context, tessarel::platform::ProviderContainer& container, CadixFinanceLedgerConnection connection);
};

}  // namespace cadix
