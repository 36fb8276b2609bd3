#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_requests.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_enumerations.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The finance form sheets' writes. Each sends its one request through the finance client (or the contacts
// controller), then publishes what the write changed (the change hub) and logs it; a failure is logged with its line
// and reaches the caller unchanged, so the sheet can say "Could not …" and keep what was typed. A create whose answer
// was lost is never sent again: the list it would be in is read afresh, and when the record is there the write is
// done (with the toast saying so), else it fails with the NotConfirmedError whose text says what the read found.
// Each runs in the application's saves scope: a sheet closed mid-request still leaves the project's finance views
// following it. Main loop only; the container outlives the work.
class FinanceFormController {
 public:
  // Then the purchase orders changed.
  [[nodiscard]] static tessarel::platform::Future<void> createPurchaseOrder(
      tessarel::platform::ProviderContainer& container, std::string projectId, CadixFinancePurchaseOrderInput input);
  // {"reference", "supplierName", "supplierId"?} as the edit sheet builds it; then that order changed.
  [[nodiscard]] static tessarel::platform::Future<void> updatePurchaseOrder(
      tessarel::platform::ProviderContainer& container, std::string projectId, std::string purchaseOrderId,
      tessarel::Json fields);
  // Then the invoices changed, and the purchase order it is raised against.
  [[nodiscard]] static tessarel::platform::Future<void> createInvoice(tessarel::platform::ProviderContainer& container,
                                                                      std::string projectId,
                                                                      CadixFinanceInvoiceInput input);
  // Then the payments changed, and the invoice paid.
  [[nodiscard]] static tessarel::platform::Future<void> createPayment(tessarel::platform::ProviderContainer& container,
                                                                      std::string projectId,
                                                                      CadixFinancePaymentInput input);
  // Drops the cached contacts, failed ones included, so that the pickers read them again.
  static void reloadContacts(tessarel::platform::ProviderContainer& container);
  // {"displayName": name, "category": its wire value}; `noun` names the contact in the log lines.
  [[nodiscard]] static tessarel::platform::Future<tessarel::Contact> quickCreateContact(
      tessarel::platform::ProviderContainer& container, std::string name, tessarel::ContactCategory category,
      std::string noun);
};

// Which finance form sheet: its kind, its project, and the purchase order an edit sheet is for (empty otherwise).
struct FinanceSheetKey {
  enum class Kind { purchaseOrder, invoice, payment };
  Kind kind = Kind::purchaseOrder;
  std::string projectId;
  std::string recordId;

  friend bool operator==(const FinanceSheetKey&, const FinanceSheetKey&) = default;
};
// "purchaseOrder/p1", "purchaseOrder/p1/po-7", "invoice/p1", "payment/p1".
[[nodiscard]] std::string toString(const FinanceSheetKey& key);

// One finance form sheet's save: the write in flight (the sheet's only guard against a second, held through the read
// after a lost answer), the failure to show (a lost answer's text as it stands, without the "Could not …" prefix),
// and the saves that went through, which close the sheet. Keyed by the sheet, so a sheet made again binds the same
// save. The write is one of FinanceFormController's, which runs in the saves scope; the controller holds itself
// until it ends. Main loop only.
class FinanceSheetController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit FinanceSheetController(FinanceSheetKey key);

  [[nodiscard]] bool saving() const { return saving_; }
  // How many saves went through: a sheet closes once it sees one more than when it was made.
  [[nodiscard]] int saves() const { return saves_; }
  // The failure not shown yet ("Could not …: " and the error); the sheet on screen shows it, once.
  [[nodiscard]] std::optional<std::string> takeFailure();

  // Runs the write that `start` makes, unless one runs; `failurePrefix` opens its failure's text. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> save(
      std::string failurePrefix,
      const std::function<tessarel::platform::Future<void>(tessarel::platform::ProviderContainer&)>& start);

 private:
  static tessarel::platform::Future<void> saving(std::shared_ptr<FinanceSheetController> self,
                                                 tessarel::platform::Future<void> write, std::string failurePrefix);

  bool saving_ = false;
  int saves_ = 0;
  std::optional<std::string> failure_;
};

extern const tessarel::platform::NotifierProviderFamily<FinanceSheetController, FinanceSheetKey>
    financeSheetControllerProvider;

// A contact picker's quick create of a typed name: the create in flight (the picker's only guard against a second),
// and the contact made or the failure, each taken once by the picker on screen. Keyed by the picker's name
// ("po_supplier", "invoice_contact"), so a picker made again binds the same create. Main loop only.
class FinanceContactCreateController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit FinanceContactCreateController(const std::string& pickerName);

  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] std::optional<tessarel::Contact> takeCreated();
  // "Could not create contact: " and the error.
  [[nodiscard]] std::optional<std::string> takeFailure();

  // FinanceFormController::quickCreateContact, unless a create runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> create(std::string name, tessarel::ContactCategory category,
                                                        std::string noun);

 private:
  static tessarel::platform::Future<void> creatingContact(std::shared_ptr<FinanceContactCreateController> self,
                                                          tessarel::platform::Future<tessarel::Contact> asking);

  bool creating_ = false;
  std::optional<tessarel::Contact> created_;
  std::optional<std::string> failure_;
};

extern const tessarel::platform::NotifierProviderFamily<FinanceContactCreateController, std::string>
    financeContactCreateControllerProvider;

}  // namespace cadix

template <>
struct std::hash<cadix::FinanceSheetKey> {
  std::size_t operator()(const cadix::FinanceSheetKey& key) const {
    return std::hash<std::string>()(key.projectId + "/" + key.recordId) * 3 + static_cast<std::size_t>(key.kind);
  }
};
