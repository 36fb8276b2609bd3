#include "hub/providers/finance_form_controller.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/company_payments_providers.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

enum class Write { createOrder, updateOrder, createInvoice, createPayment };

struct Request {
  Write write;
  std::string projectId;
  std::string id;
  Json fields;
  std::optional<CadixFinancePurchaseOrderInput> order;
  std::optional<CadixFinanceInvoiceInput> invoice;
  std::optional<CadixFinancePaymentInput> payment;
};

const char* failureLine(Write write) {
  switch (write) {
    case Write::createOrder:
      return "Failed to create purchase order: ";
    case Write::updateOrder:
      return "Failed to update purchase order: ";
    case Write::createInvoice:
      return "Failed to create invoice: ";
    case Write::createPayment:
      break;
  }
  return "Failed to record payment: ";
}

Future<void> financeFormWriteSteps(platform::ProviderContainer* container, Request request) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container->future(cadixFinanceApiProvider);
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  std::string done;
  switch (request.write) {
    case Write::createOrder: {
      done = "Created purchase order " + request.order->reference;
      Future<Json> sending = api->createPurchaseOrder(request.projectId, *request.order);
      (void)co_await sending;
      break;
    }
    case Write::updateOrder: {
      done = "Updated purchase order " + request.id;
      Future<Json> sending = api->updatePurchaseOrder(request.id, request.fields);
      (void)co_await sending;
      break;
    }
    case Write::createInvoice: {
      done = "Created invoice " + request.invoice->invoiceNumber;
      Future<Json> sending = api->createInvoice(request.projectId, *request.invoice);
      (void)co_await sending;
      break;
    }
    case Write::createPayment: {
      done = "Recorded payment on invoice " + request.payment->invoiceId;
      Future<Json> sending = api->createPayment(request.projectId, *request.payment);
      (void)co_await sending;
      break;
    }
  }
  if (request.write == Write::createPayment) {
    invalidateAfterPaymentWrite(*container, request.projectId);
  } else {
    invalidateCadixFinanceProject(*container, request.projectId);
  }
  tessarel::logInfo(done);
}

Future<void> writing(platform::ProviderContainer* container, Request request) {
  const std::string failed = failureLine(request.write);
  Future<void> steps = financeFormWriteSteps(container, std::move(request));
  if (const std::exception_ptr failure = co_await platform::failureOf(steps)) {
    tessarel::logError(failed + tessarel::describeException(failure).text);
    std::rethrow_exception(failure);
  }
}

Future<void> run(platform::ProviderContainer& container, Request request) {
  const std::string what = failureLine(request.write);
  Future<void> flow = writing(&container, std::move(request));
  platform::SaveScope::application().run("Finance form: " + what, flow);
  return flow;
}

Future<tessarel::Contact> creatingContact(platform::ProviderContainer* container, std::string name,
                                          tessarel::ContactCategory category, std::string noun) {
  Future<tessarel::Contact> creating = [](platform::ProviderContainer* container, std::string name,
                                          tessarel::ContactCategory category,
                                          std::string noun) -> Future<tessarel::Contact> {
    Future<tessarel::Contact> created = container->notifier(tessarel::contactsControllerProvider)
                                            .create(Json{{"displayName", name}, {"category", category.toJson()}});
    tessarel::Contact contact = co_await created;
    tessarel::logInfo("Quick-created " + noun + " contact \"" + financeContactLabel(contact) + "\"");
    co_return contact;
  }(container, std::move(name), category, noun);
  if (const std::exception_ptr failure = co_await platform::failureOf(creating)) {
    tessarel::logError("Failed to quick-create " + noun + " contact: " + tessarel::describeException(failure).text);
    std::rethrow_exception(failure);
  }
  co_return creating.get();
}

}  // namespace

Future<void> FinanceFormController::createPurchaseOrder(platform::ProviderContainer& container, std::string projectId,
                                                        CadixFinancePurchaseOrderInput input) {
  return run(container,
             Request{.write = Write::createOrder, .projectId = std::move(projectId), .order = std::move(input)});
}

Future<void> FinanceFormController::updatePurchaseOrder(platform::ProviderContainer& container, std::string projectId,
                                                        std::string purchaseOrderId, Json fields) {
  return run(container, Request{.write = Write::updateOrder,
                                .projectId = std::move(projectId),
                                .id = std::move(purchaseOrderId),
                                .fields = std::move(fields)});
}

Future<void> FinanceFormController::createInvoice(platform::ProviderContainer& container, std::string projectId,
                                                  CadixFinanceInvoiceInput input) {
  return run(container,
             Request{.write = Write::createInvoice, .projectId = std::move(projectId), .invoice = std::move(input)});
}

Future<void> FinanceFormController::createPayment(platform::ProviderContainer& container, std::string projectId,
                                                  CadixFinancePaymentInput input) {
  return run(container,
             Request{.write = Write::createPayment, .projectId = std::move(projectId), .payment = std::move(input)});
}

void FinanceFormController::reloadContacts(platform::ProviderContainer& container) {
  container.notifier(tessarel::contactsControllerProvider).invalidateReads();
  container.invalidate(cadixFinanceContactsProvider);
}

Future<tessarel::Contact> FinanceFormController::quickCreateContact(platform::ProviderContainer& container,
                                                                    std::string name,
                                                                    tessarel::ContactCategory category,
                                                                    std::string noun) {
  Future<tessarel::Contact> flow = creatingContact(&container, std::move(name), category, std::move(noun));
  platform::SaveScope::application().run("Quick-create contact", flow);
  return flow;
}

const platform::NotifierProviderFamily<FinanceSheetController, FinanceSheetKey> financeSheetControllerProvider(
    "financeSheetControllerProvider");

std::string toString(const FinanceSheetKey& key) {
  const char* kind = key.kind == FinanceSheetKey::Kind::purchaseOrder ? "purchaseOrder"
                     : key.kind == FinanceSheetKey::Kind::invoice     ? "invoice"
                                                                      : "payment";
  return std::string(kind) + "/" + key.projectId + (key.recordId.empty() ? std::string() : "/" + key.recordId);
}

FinanceSheetController::FinanceSheetController(FinanceSheetKey) {}

std::optional<std::string> FinanceSheetController::takeFailure() { return std::exchange(failure_, std::nullopt); }

Future<void> FinanceSheetController::save(std::string failurePrefix,
                                          const std::function<Future<void>(platform::ProviderContainer&)>& start) {
  if (saving_) return Future<void>::ready();
  saving_ = true;
  failure_.reset();
  changed();
  Future<void> flow = saving(self<FinanceSheetController>(), start(container()), std::move(failurePrefix));
  hold(flow);
  return flow;
}

Future<void> FinanceSheetController::saving(std::shared_ptr<FinanceSheetController> self, Future<void> write,
                                            std::string failurePrefix) {
  const std::exception_ptr error = co_await platform::failureOf(write);
  self->saving_ = false;
  if (error) {
    self->failure_ = failurePrefix + tessarel::describeException(error).text;
  } else {
    ++self->saves_;
  }
  self->changed();
}

const platform::NotifierProviderFamily<FinanceContactCreateController, std::string>
    financeContactCreateControllerProvider("financeContactCreateControllerProvider");

FinanceContactCreateController::FinanceContactCreateController(const std::string&) {}

std::optional<tessarel::Contact> FinanceContactCreateController::takeCreated() {
  return std::exchange(created_, std::nullopt);
}

std::optional<std::string> FinanceContactCreateController::takeFailure() {
  return std::exchange(failure_, std::nullopt);
}

Future<void> FinanceContactCreateController::create(std::string name, tessarel::ContactCategory category,
                                                    std::string noun) {
  if (creating_) return Future<void>::ready();
  creating_ = true;
  created_.reset();
  failure_.reset();
  changed();
  Future<void> flow = creatingContact(
      self<FinanceContactCreateController>(),
      FinanceFormController::quickCreateContact(container(), std::move(name), category, std::move(noun)));
  hold(flow);
  return flow;
}

Future<void> FinanceContactCreateController::creatingContact(std::shared_ptr<FinanceContactCreateController> self,
                                                             Future<tessarel::Contact> asking) {
  const std::exception_ptr error = co_await platform::failureOf(asking);
  self->creating_ = false;
  if (error) {
    self->failure_ = "Could not create contact: " + tessarel::describeException(error).text;
  } else {
    self->created_ = asking.get();
  }
  self->changed();
}

}  // namespace cadix
