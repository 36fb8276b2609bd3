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

// The openers of the finance form sheets. Each shows its form in a modal bottom sheet ("cadix_finance_form_sheet")
// that may take the window's height, over the application's container, and completes when the sheet closes, saved
// or not; callers refresh what they show afterwards. Fails as showOverlayDialog without an overlay above `context`.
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
  // A new order without `existing`, else an edit of its header.
  [[nodiscard]] static tessarel::platform::Future<void> createOrEditPurchaseOrder(
      Gtk::Widget& context, std::string projectId, std::string currencyCode,
      std::optional<CadixFinancePurchaseOrder> existing = std::nullopt);
};

}  // namespace cadix
