#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/integrations/accounting_connection_controller.h"

namespace Gtk {
class ComboBoxText;
class Entry;
class Grid;
}  // namespace Gtk

namespace tessarel {

// The settings card of Xero, QuickBooks or MYOB, one design for the three: the status block
// ("accounting_settings_status", "accounting_settings_account"), "Connect to <system>"
// ("accounting_settings_connect") while not connected, else "Default Export Settings" with the contact or customer
// search ("accounting_settings_search", results "accounting_settings_search_result"), the two lookups
// ("accounting_settings_first", "accounting_settings_second"), "Save Settings" ("accounting_settings_save") and
// "Disconnect Integration" ("accounting_settings_disconnect"). Stacked below 768 wide, else two columns. Binds to an
// AccountingConnectionController, detached when the card goes. Named "<integration id>_integration_settings". Main
// loop only.
class AccountingIntegrationSettings : public Gtk::Box {
 public:
  AccountingIntegrationSettings(platform::ProviderContainer& container, AccountingExportKind kind);
  ~AccountingIntegrationSettings() override;

  [[nodiscard]] AccountingConnectionController& controller() { return *controller_; }

 private:
  void rebuild();
  void arrange();
  void fillLookups();
  void offerSearchResults();
  [[nodiscard]] platform::Future<void> disconnect();

  platform::ProviderContainer& container_;
  std::shared_ptr<AccountingConnectionController> controller_;
  bool narrow_ = false;
  bool filling_ = false;
  Gtk::Box* content_ = nullptr;
  std::unique_ptr<Gtk::Box> searchColumn_;
  std::unique_ptr<Gtk::Box> firstColumn_;
  std::unique_ptr<Gtk::Box> secondColumn_;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* offered_ = nullptr;
  Gtk::ComboBoxText* first_ = nullptr;
  Gtk::ComboBoxText* second_ = nullptr;
  platform::ProviderSubscription integrations_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
