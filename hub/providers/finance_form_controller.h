#pragma once

#include <string>

#include "hub/models/cadix_finance_requests.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_enumerations.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The finance form sheets' writes. Each sends its one request through the finance client (or the contacts
// controller), then marks stale what the write changed and logs it; a failure is logged with its line and reaches
// the caller unchanged, so the sheet can say "Could not …" and keep what was typed. Each runs in the application's
// saves scope: a sheet closed mid-request still leaves the project's finance views refreshed. Main loop only; the
// container outlives the work.
class FinanceFormController {
 public:
  // Then the project's finance values.
  [[nodiscard]] static tessarel::platform::Future<void> createPurchaseOrder(
      tessarel::platform::ProviderContainer& container, std::string projectId, CadixFinancePurchaseOrderInput input);
  // {"reference", "supplierName", "supplierId"?} as the edit sheet builds it; then the project's finance values.
  [[nodiscard]] static tessarel::platform::Future<void> updatePurchaseOrder(
      tessarel::platform::ProviderContainer& container, std::string projectId, std::string purchaseOrderId,
      tessarel::Json fields);
  // Then the project's finance values.
  [[nodiscard]] static tessarel::platform::Future<void> createInvoice(tessarel::platform::ProviderContainer& container,
                                                                      std::string projectId,
                                                                      CadixFinanceInvoiceInput input);
  // Then everything a payment touches (invalidateAfterPaymentWrite).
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

}  // namespace cadix
