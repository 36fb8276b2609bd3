/*
 * Opens the payment, invoice and purchase order forms in a modal bottom sheet. The three openers
 * differ in the form they make and the records they hand to it: each wraps its arguments in a
 * maker function and passes that to showSheet. This coroutine finds the application's container,
 * lets the sheet's builder call the maker for its content, and waits until the sheet closes. The
 * form reports back through a close callback, which completes the sheet with true.
 */
#include "hub/features/redesign/finance/finance_forms/cadix_finance_forms.h"

#include <gtkmm/widget.h>

#include <functional>
#include <memory>
#include <utility>

#include "hub/features/redesign/finance/finance_forms/finance_forms.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/modal_bottom_sheet.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

using FormMaker = std::function<std::unique_ptr<Gtk::Widget>(platform::ProviderContainer&, std::function<void()>)>;

// The one sheet of every finance form: scroll-controlled up to the window's height, with its grip. A form closes it
// with true once saved; a tap beside it closes it unsaved.
platform::Future<void> showSheet(Gtk::Widget& context, FormMaker make) {
  platform::ProviderContainer& container =
      platform::requireGlobalProviderContainer("The finance forms need the application's container");
  // The maker moves into the builder and so lives as long as the builder does. The container is
  // captured by reference and has to outlive the sheet.
  tessarel::OverlayDialogBuilder<bool> builder = [&container,
                                                  make = std::move(make)](tessarel::OverlayDialogComplete<bool> done) {
    // The closure holds its own copy of `done`, so a form needs to know neither the sheet nor its
    // result type.
    std::unique_ptr<Gtk::Widget> form = make(container, [done] { done(true); });
    form->show_all();
    return form;
  };
  // The result is awaited and then dropped, so the returned future ends the same way whether or
  // not the form was saved.
  platform::Future<std::optional<bool>> shown = tessarel::showModalBottomSheet<bool>(
      context, std::move(builder),
      {.initialFraction = 0.9, .minFraction = 0.4, .maxFraction = 1.0, .name = "cadix_finance_form_sheet"});
  (void)co_await shown;
}

}  // namespace

platform::Future<void> CadixFinanceForms::createPayment(Gtk::Widget& context, std::string projectId,
                                                        std::string currencyCode,
                                                        std::vector<CadixFinanceInvoice> invoices) {
  return showSheet(
      context, [projectId = std::move(projectId), currencyCode = std::move(currencyCode),
                invoices = std::move(invoices)](platform::ProviderContainer& container, std::function<void()> close) {
        // The maker's captures are const inside the call, so the form gets copies of them, while
        // `close` is a parameter and can be moved.
        return std::make_unique<PaymentForm>(container, projectId, currencyCode, invoices, std::move(close));
      });
}

platform::Future<void> CadixFinanceForms::createInvoice(Gtk::Widget& context, std::string projectId,
                                                        std::string currencyCode,
                                                        std::vector<CadixFinancePurchaseOrder> purchaseOrders) {
  return showSheet(context, [projectId = std::move(projectId), currencyCode = std::move(currencyCode),
                             purchaseOrders = std::move(purchaseOrders)](platform::ProviderContainer& container,
                                                                         std::function<void()> close) {
    return std::make_unique<InvoiceForm>(container, projectId, currencyCode, purchaseOrders, std::move(close));
  });
}

platform::Future<void> CadixFinanceForms::createOrEditPurchaseOrder(Gtk::Widget& context, std::string projectId,
                                                                    std::string currencyCode,
                                                                    std::optional<CadixFinancePurchaseOrder> existing) {
  return showSheet(
      context, [projectId = std::move(projectId), currencyCode = std::move(currencyCode),
                existing = std::move(existing)](platform::ProviderContainer& container, std::function<void()> close) {
        // An empty `existing` is passed on as it is, which leaves the choice between a new order
        // and an edit to the form.
        return std::make_unique<PurchaseOrderForm>(container, projectId, currencyCode, existing, std::move(close));
      });
}

}  // namespace cadix
