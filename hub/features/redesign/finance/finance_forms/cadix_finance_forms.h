#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace cadix {

// The finance centre's form sheets. Each completes when its sheet closes, saved or not. Until the sheets are built,
// each opens a stand-in sheet ("cadix_finance_form_stand_in") that names its form and closes unsaved on "Close"
// ("cadix_finance_form_close") or a tap beside it. Fails as showOverlayDialog without an overlay above `context`.
// Main loop only.
class CadixFinanceForms {
 public:
  [[nodiscard]] static tessarel::platform::Future<void> createPayment(Gtk::Widget& context, std::string projectId,
                                                                      std::string currencyCode,
                                                                      std::vector<CadixFinanceInvoice> invoices);
  // A supplier invoice, or another kind, booked on the project; `purchaseOrders` are those it may be matched to.
  [[nodiscard]] static tessarel::platform::Future<void> createInvoice(
      Gtk::Widget& context, std::string projectId, std::string currencyCode,
      std::vector<CadixFinancePurchaseOrder> purchaseOrders);
  // A new order without `existing`, else an edit of it.
  [[nodiscard]] static tessarel::platform::Future<void> createOrEditPurchaseOrder(
      Gtk::Widget& context, std::string projectId, std::string currencyCode,
      std::optional<CadixFinancePurchaseOrder> existing = std::nullopt);
};

}  // namespace cadix
