#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/json/json_reader.h"
#include "shared/src/providers/integrations/accounting_export_options_controller.h"

namespace Gtk {
class ComboBoxText;
class Entry;
}  // namespace Gtk

namespace tessarel {

// The overrides of an export to Xero, QuickBooks or MYOB, one design for the three: the customer search
// ("accounting_export_search", results "accounting_export_search_result"), the two lookup dropdowns
// ("accounting_export_first", "accounting_export_second"), QuickBooks' and MYOB's "Group By"
// ("accounting_export_group_by") and the note. Binds to an AccountingExportOptionsController. Named
// "<integration id>_export_options". Main loop only.
class AccountingExportOptions : public Gtk::Box {
 public:
  AccountingExportOptions(platform::ProviderContainer& container, AccountingExportKind kind,
                          std::function<void(const Json&)> onOptionsChanged);
  ~AccountingExportOptions() override;

  [[nodiscard]] AccountingExportOptionsController& controller() { return *controller_; }

 private:
  void rebuild();
  void offerSearchResults();

  std::shared_ptr<AccountingExportOptionsController> controller_;
  Gtk::Box* fields_ = nullptr;
  Gtk::Widget* progress_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* offered_ = nullptr;
  Gtk::ComboBoxText* first_ = nullptr;
  Gtk::ComboBoxText* second_ = nullptr;
  Gtk::ComboBoxText* groupBy_ = nullptr;
  bool filling_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
