/*
 * Sends the finance forms' writes and keeps how each ended for the sheet. A FinanceFormController
 * write packs its input into a Request, which run() starts as writing() in the application's saves
 * scope; writing() prepares the lost-answer check, sends, then publishes the changed records, or
 * logs and rethrows. The two notifier classes sit above this: each awaits one future at a time,
 * ignores presses meanwhile, and stores a failure as text that can be taken once. Quick-creating a
 * contact goes a shorter way, without a lost-answer check or a published change here.
 */
#include "hub/providers/finance_form_controller.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;

// Decides which members of a Request are filled, and each switch below branches on it; a new kind
// needs its case in all of them.
enum class Write { createOrder, updateOrder, createInvoice, createPayment };

// One write with its input. Only the optional that belongs to the kind is set: order for
// createOrder, invoice for createInvoice, payment for createPayment; updateOrder uses id and
// fields instead. The code below dereferences these without a test, so whoever builds a Request
// must fill the matching one.
struct Request {
  Write write;
  std::string projectId;
  std::string id;
  Json fields;
  std::optional<CadixFinancePurchaseOrderInput> order;
  std::optional<CadixFinanceInvoiceInput> invoice;
  std::optional<CadixFinancePaymentInput> payment;
};

// The text ends in ": " because the error's description is appended to it. The last kind leaves
// the switch by break, so the function has a return after it on every path.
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

// What a form's write changed, published once its answer came: every list, detail and sum of those records follows.
void publishWritten(platform::ProviderContainer& container, const Request& request) {
  // A create publishes an empty id, since the server's answer, which would name the new record, is
  // not kept; an update publishes the id it was given.
  switch (request.write) {
    case Write::createOrder:
      platform::publishChange(container, {record_kind::purchaseOrder, ""});
      return;
    case Write::updateOrder:
      platform::publishChange(container, {record_kind::purchaseOrder, request.id});
      return;
    case Write::createInvoice:
      platform::publishChange(container, {record_kind::invoice, ""});
      // An invoice raised against an order publishes that order as well, so views of the order are
      // told too; one without an order publishes the invoice kind alone.
      if (request.invoice->purchaseOrderId) {
        platform::publishChange(container, {record_kind::purchaseOrder, *request.invoice->purchaseOrderId});
      }
      return;
    case Write::createPayment:
      platform::publishChange(container, {record_kind::payment, ""});
      // The paid invoice is published by its own id: a payment on invoice "inv-7" gives a payment
      // change with an empty id and an invoice change for "inv-7".
      platform::publishChange(container, {record_kind::invoice, request.payment->invoiceId});
      return;
  }
}

// Creates are named by what the user typed, the reference or number, because the new record's id
// is not at hand.
std::string doneLine(const Request& request) {
  switch (request.write) {
    case Write::createOrder:
      return "Created purchase order " + request.order->reference;
    case Write::updateOrder:
      return "Updated purchase order " + request.id;
    case Write::createInvoice:
      return "Created invoice " + request.invoice->invoiceNumber;
    case Write::createPayment:
      break;
  }
  return "Recorded payment on invoice " + request.payment->invoiceId;
}

// Takes the request by value, so the frame keeps its own copy while the caller goes on using the
// original. Gives no result: an answer counts only as having come, and an error is thrown to
// whoever awaits.
Future<void> financeFormWriteSteps(platform::ProviderContainer* container, Request request) {
  Future<std::shared_ptr<CadixFinanceApi>> reading = container->future(cadixFinanceApiProvider);
  // If the client cannot be had, this throws before a request goes out.
  const std::shared_ptr<CadixFinanceApi> api = co_await reading;
  switch (request.write) {
    case Write::createOrder: {
      Future<Json> sending = api->createPurchaseOrder(request.projectId, *request.order);
      (void)co_await sending;
      break;
    }
    case Write::updateOrder: {
      Future<Json> sending = api->updatePurchaseOrder(request.id, request.fields);
      (void)co_await sending;
      break;
    }
    case Write::createInvoice: {
      Future<Json> sending = api->createInvoice(request.projectId, *request.invoice);
      (void)co_await sending;
      break;
    }
    case Write::createPayment: {
      Future<Json> sending = api->createPayment(request.projectId, *request.payment);
      (void)co_await sending;
      break;
    }
  }
}

// The reads after a lost answer: whether the records read afresh hold the one the create would have made.
Future<bool> orderLanded(platform::ProviderContainer* container, std::string projectId,
                         std::optional<std::set<std::string>> before, std::string reference) {
  // Reads afresh, as a cached list from before the write could not contain the new order.
  Future<std::vector<CadixFinancePurchaseOrder>> reading =
      container->refresh(cadixFinancePurchaseOrdersProvider(projectId));
  const std::vector<CadixFinancePurchaseOrder> orders = co_await reading;
  // The server's reference is trimmed here and the typed one in landingOf, so " PO-12 " and
  // "PO-12" count as the same.
  co_return holdsNew(orders, before, [&](const CadixFinancePurchaseOrder& order) {
    return tessarel::trimText(order.reference) == reference;
  });
}

Future<bool> invoiceLanded(platform::ProviderContainer* container, std::string projectId,
                           std::optional<std::set<std::string>> before, std::string number) {
  // Must use the same key as the cachedIds call in landingOf, otherwise the ids from before and
  // the list read now would belong to different lists.
  Future<std::vector<ProjectInvoice>> reading =
      container->refresh(cadixProjectInvoicesProvider(ProjectInvoicesKey{"", projectId}));
  const std::vector<ProjectInvoice> invoices = co_await reading;
  co_return holdsNew(invoices, before, [&](const ProjectInvoice& invoice) {
    return tessarel::trimText(invoice.invoiceNumber) == number;
  });
}

// The payment's own time stamp tells it apart when there is no list from before to compare with.
Future<bool> paymentLanded(platform::ProviderContainer* container, std::string projectId,
                           std::optional<std::set<std::string>> before, std::int64_t amount,
                           std::int64_t paidAtMillis) {
  Future<std::vector<CadixFinancePayment>> reading = container->refresh(cadixFinancePaymentsProvider(projectId));
  const std::vector<CadixFinancePayment> payments = co_await reading;
  // The amount must match in either case. With ids from before, that is all asked of a new
  // payment; without them the time must agree too, and a payment that has no time cannot match.
  // Both times are cut to milliseconds: 1700000000123456 microseconds becomes 1700000000123, so a
  // server that drops the last three digits still matches.
  co_return holdsNew(payments, before, [&](const CadixFinancePayment& payment) {
    return payment.amount == amount &&
           (before || (payment.paidAt && payment.paidAt->microsecondsSinceEpoch() / 1000 == paidAtMillis));
  });
}

// Every create is a POST, never repeated once sent: where the read after its lost answer looks, made before it is
// sent; none for the update, which is safe to repeat.
std::optional<WriteLanding> landingOf(platform::ProviderContainer* container, const Request& request) {
  const std::string& projectId = request.projectId;
  switch (request.write) {
    case Write::createOrder:
      // The capture runs cachedIds when the closure is built, not when the check is called, so the
      // set holds the orders known before the write.
      return WriteLanding{
          "The purchase order was not confirmed", "the project's purchase orders",
          [container, projectId, before = cachedIds(*container, cadixFinancePurchaseOrdersProvider(projectId)),
           reference = std::string(tessarel::trimText(request.order->reference))] {
            // The arguments are copied into the new coroutine's frame, so the read does not depend
            // on this closure staying alive.
            return orderLanded(container, projectId, before, reference);
          }};
    case Write::createInvoice:
      return WriteLanding{
          "The invoice was not confirmed", "the project's invoices",
          [container, projectId,
           before = cachedIds(*container, cadixProjectInvoicesProvider(ProjectInvoicesKey{"", projectId})),
           number = std::string(tessarel::trimText(request.invoice->invoiceNumber))] {
            return invoiceLanded(container, projectId, before, number);
          }};
    case Write::createPayment:
      // The time is divided by 1000 exactly as paymentLanded does; change one and the other must
      // follow, or equal times stop matching.
      return WriteLanding{
          "The payment was not confirmed", "the project's payments",
          [container, projectId, before = cachedIds(*container, cadixFinancePaymentsProvider(projectId)),
           amount = request.payment->amount, paidAtMillis = request.payment->paidAt.microsecondsSinceEpoch() / 1000] {
            return paymentLanded(container, projectId, before, amount, paidAtMillis);
          }};
    case Write::updateOrder:
      break;
  }
  return std::nullopt;
}

// One write from start to end: prepare the check, send, then log and either rethrow or publish.
Future<void> writing(platform::ProviderContainer* container, Request request) {
  const std::string failed = failureLine(request.write);
  // Has to stay ahead of the steps below: ids collected after the request went out could already
  // include the new record, which would then not count as new.
  std::optional<WriteLanding> landing = landingOf(container, request);
  // Copies the request instead of moving it, because the publish and the log line further down
  // still read it.
  Future<void> steps = financeFormWriteSteps(container, request);
  // Both branches give the same type, so the rest need not know which ran. The plain one, used for
  // the update, just awaits the steps and returns nothing, so an update shows no toast from here.
  Future<std::optional<std::string>> sent = landing ? sendOnce(std::move(steps), std::move(*landing))
                                                    : [](Future<void> steps) -> Future<std::optional<std::string>> {
    co_await steps;
    co_return std::nullopt;
  }(std::move(steps));
  // The failure is logged here once with the form's own line, then rethrown for the sheet to show.
  // Nothing is published for it, even when the write's fate is unknown.
  if (const std::exception_ptr failure = co_await platform::failureOf(sent)) {
    tessarel::logError(failed + tessarel::describeException(failure).text);
    std::rethrow_exception(failure);
  }
  // Also reached when a lost answer's write was found by the later read, since that counts as
  // done.
  publishWritten(*container, request);
  tessarel::logInfo(doneLine(request));
  // Found by the read after its answer was lost: the sheet closes, and the toast says how it was found.
  if (const std::optional<std::string>& found = sent.get()) showCadixToast(*container, *found);
}

// Starts the write and gives the same future to the saves scope and to the caller, so the write
// does not hang on the sheet that asked for it.
Future<void> run(platform::ProviderContainer& container, Request request) {
  // Read before the request is moved into the coroutine on the next line.
  const std::string what = failureLine(request.write);
  Future<void> flow = writing(&container, std::move(request));
  platform::SaveScope::application().run("Finance form: " + what, flow);
  return flow;
}

// Creates the contact and logs either outcome. The noun only serves the log lines, and is copied
// into the inner coroutine because the failure line below needs it as well.
Future<tessarel::Contact> creatingContact(platform::ProviderContainer* container, std::string name,
                                          tessarel::ContactCategory category, std::string noun) {
  // The create and its success line form one inner future, so a failure in either is caught by the
  // single check after it.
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
  // Reached only when the future ended without a failure, so get() has a contact to return.
  co_return creating.get();
}

}  // namespace

Future<void> FinanceFormController::createPurchaseOrder(platform::ProviderContainer& container, std::string projectId,
                                                        CadixFinancePurchaseOrderInput input) {
  return run(container,
             Request{.write = Write::createOrder, .projectId = std::move(projectId), .order = std::move(input)});
}

// The request goes out under the order's id; the fields are handed to the client as they come,
// without a check here.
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

// Drops two separate reads: the shared contacts controller's and the finance forms' own contact
// list. Dropping only one could leave the other showing the old contacts.
void FinanceFormController::reloadContacts(platform::ProviderContainer& container) {
  container.notifier(tessarel::contactsControllerProvider).invalidateReads();
  container.invalidate(cadixFinanceContactsProvider);
}

// Runs in the saves scope like the form writes, and a failure still reaches the caller through the
// returned future after it was logged.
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

// Makes kind/project, with "/" and the record id added only when there is one: an invoice key for
// project "p1" without a record gives "invoice/p1", and order "po9" gives "purchaseOrder/p1/po9".
std::string toString(const FinanceSheetKey& key) {
  const char* kind = key.kind == FinanceSheetKey::Kind::purchaseOrder ? "purchaseOrder"
                     : key.kind == FinanceSheetKey::Kind::invoice     ? "invoice"
                                                                      : "payment";
  return std::string(kind) + "/" + key.projectId + (key.recordId.empty() ? std::string() : "/" + key.recordId);
}

// The key only tells one sheet's controller from another's; nothing of it is kept.
FinanceSheetController::FinanceSheetController(FinanceSheetKey) {}

// Leaves the member empty, so a second call gives nothing and one failure is not shown twice.
std::optional<std::string> FinanceSheetController::takeFailure() { return std::exchange(failure_, std::nullopt); }

// The caller supplies the write as a function, which is called only when no save is running; a
// second press therefore sends nothing and gets a ready future.
Future<void> FinanceSheetController::save(std::string failurePrefix,
                                          const std::function<Future<void>(platform::ProviderContainer&)>& start) {
  if (saving_) return Future<void>::ready();
  saving_ = true;
  // Clears the last attempt's text before listeners are told, so an old error is not shown beside
  // a running save.
  failure_.reset();
  changed();
  // The write is started here rather than inside the coroutine, so the function taken by reference
  // need not outlive this call.
  Future<void> flow = saving(self<FinanceSheetController>(), start(container()), std::move(failurePrefix));
  hold(flow);
  return flow;
}

// Ends normally even when the write failed: the error becomes text in failure_, and the sheet
// learns of it through changed().
Future<void> FinanceSheetController::saving(std::shared_ptr<FinanceSheetController> self, Future<void> write,
                                            std::string failurePrefix) {
  const std::exception_ptr error = co_await platform::failureOf(write);
  self->saving_ = false;
  if (error) {
    // A lost answer's text says what the read after it found, and whether Save may be pressed again.
    self->failure_ = unconfirmedText(error).value_or(failurePrefix + tessarel::describeException(error).text);
  } else {
    // A count rather than a flag, so that a listener can see a further save: two successes go from
    // 0 to 2, and a failure leaves it as it was.
    ++self->saves_;
  }
  self->changed();
}

const platform::NotifierProviderFamily<FinanceContactCreateController, std::string>
    financeContactCreateControllerProvider("financeContactCreateControllerProvider");

// As with the sheet's controller, the key serves only to find the instance.
FinanceContactCreateController::FinanceContactCreateController(const std::string&) {}

// Hands the new contact out once; later calls give nothing until another create succeeds.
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
  // Both results are cleared before the run, and its end sets just one of them, so a contact and
  // an error from different attempts do not mix.
  created_.reset();
  failure_.reset();
  changed();
  // This is the member that takes the controller and a future, not the free function of the same
  // name, which quickCreateContact runs underneath.
  Future<void> flow = creatingContact(
      self<FinanceContactCreateController>(),
      FinanceFormController::quickCreateContact(container(), std::move(name), category, std::move(noun)));
  hold(flow);
  return flow;
}

// Waits for the contact and stores the outcome. The error was already logged further down, so it
// is only put into words for display here.
Future<void> FinanceContactCreateController::creatingContact(std::shared_ptr<FinanceContactCreateController> self,
                                                             Future<tessarel::Contact> asking) {
  const std::exception_ptr error = co_await platform::failureOf(asking);
  // Lowered before the outcome is stored and announced, so a listener that sees the result can
  // start another create at once.
  self->creating_ = false;
  if (error) {
    self->failure_ = "Could not create contact: " + tessarel::describeException(error).text;
  } else {
    self->created_ = asking.get();
  }
  self->changed();
}

}  // namespace cadix
