#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/crm/contact.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class FinanceContactPicker;
class FinanceFormScaffold;
class FinanceSheetController;
class FinanceLineEditor;
class FinanceTextField;

// The three finance form sheets. Each checks its fields, sends one write through its sheet's controller
// (FinanceSheetController) and calls `close` when it succeeded; a failure says "Could not …: " and the error in the
// sheet's message bar and keeps what was typed. While a save runs Save is off, so a second press sends nothing, on
// this sheet or on one made again for the same record. Main loop only.

// A new purchase order with its cost lines, or (with `existing`) the header of one already raised.
class PurchaseOrderForm : public Gtk::Box {
 public:
  PurchaseOrderForm(tessarel::platform::ProviderContainer& container, std::string projectId, std::string currency,
                    std::optional<CadixFinancePurchaseOrder> existing, std::function<void()> close);
  ~PurchaseOrderForm() override;

 private:
  void refresh();
  void submit();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string currency_;
  std::optional<CadixFinancePurchaseOrder> existing_;
  std::function<void()> close_;
  FinanceSheetController* sheet_ = nullptr;
  int savesBefore_ = 0;
  std::optional<tessarel::Contact> supplier_;
  FinanceFormScaffold* scaffold_ = nullptr;
  FinanceTextField* reference_ = nullptr;
  FinanceContactPicker* supplierField_ = nullptr;
  FinanceLineEditor* lines_ = nullptr;
  tessarel::platform::CancellationScope lifetime_;
};

// A new invoice of any of the three kinds, optionally matched to one of the project's purchase orders.
class InvoiceForm : public Gtk::Box {
 public:
  InvoiceForm(tessarel::platform::ProviderContainer& container, std::string projectId, std::string currency,
              std::vector<CadixFinancePurchaseOrder> purchaseOrders, std::function<void()> close);
  ~InvoiceForm() override;

 private:
  void refresh();
  void changeType(CadixFinanceInvoiceType type);
  void placePicker();
  void pickDueDate();
  void submit();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string currency_;
  std::vector<CadixFinancePurchaseOrder> purchaseOrders_;
  std::function<void()> close_;
  FinanceSheetController* sheet_ = nullptr;
  int savesBefore_ = 0;
  CadixFinanceInvoiceType type_ = CadixFinanceInvoiceType::supplier;
  std::optional<tessarel::Contact> contact_;
  std::optional<std::string> purchaseOrderId_;
  std::optional<tessarel::DateTime> dueDate_;
  FinanceFormScaffold* scaffold_ = nullptr;
  FinanceTextField* number_ = nullptr;
  Gtk::Box* pickerSlot_ = nullptr;
  FinanceContactPicker* contactField_ = nullptr;
  Gtk::Button* dueDateButton_ = nullptr;
  FinanceLineEditor* lines_ = nullptr;
  tessarel::platform::CancellationScope lifetime_;
};

// A payment recorded against one of the project's invoices, starting on the first and on "BANK_TRANSFER".
class PaymentForm : public Gtk::Box {
 public:
  PaymentForm(tessarel::platform::ProviderContainer& container, std::string projectId, std::string currency,
              std::vector<CadixFinanceInvoice> invoices, std::function<void()> close);
  ~PaymentForm() override;

 private:
  void submit();
  [[nodiscard]] const CadixFinanceInvoice* chosenInvoice() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string currency_;
  std::vector<CadixFinanceInvoice> invoices_;
  std::function<void()> close_;
  FinanceSheetController* sheet_ = nullptr;
  int savesBefore_ = 0;
  std::optional<std::string> invoiceId_;
  std::string method_ = "BANK_TRANSFER";
  FinanceFormScaffold* scaffold_ = nullptr;
  FinanceTextField* amount_ = nullptr;
  FinanceTextField* reference_ = nullptr;
  tessarel::platform::CancellationScope lifetime_;
};

}  // namespace cadix
