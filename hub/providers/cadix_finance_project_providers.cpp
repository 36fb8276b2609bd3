/*
 * Loads a project's money state, line items, purchase orders, supplier invoices, payments and
 * daily logs over HTTP, and the CRM contacts the finance pickers show. A builder that owns a
 * request first subscribes to the record kinds it depends on, then starts a loader coroutine that
 * waits for the shared client, sends the request and parses the reply. The bundle and the contacts
 * send nothing themselves: they watch other providers and follow their rebuilds. The coroutines
 * take their arguments by value, because a builder's references may be gone once a coroutine has
 * suspended.
 */
#include "hub/providers/cadix_finance_project_providers.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "platform/http/argument_error.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;
using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;

// The tail brings its own leading slash: "p1" with "/payments" gives
// "/go-api/finance/projects/p1/payments". Encoding the id keeps a slash or question mark inside it
// from changing which path is called.
std::string financeProjectPath(const std::string& projectId, std::string_view tail) {
  return "/go-api/finance/projects/" + platform::encodePathSegment(projectId) + std::string(tail);
}

// The reply as a bare array of objects, each read by T::fromJson: an empty body, another JSON kind or an element
// that is no object is a JsonTypeError.
template <class T>
Future<std::vector<T>> getList(Ref ref, std::string path, std::string operationName) {
  // The caller built `path`, so an id that cannot be encoded has already failed before the client
  // is waited for.
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(path), std::move(operationName));
  const HttpResponse response = co_await sending;
  const Json array = tessarel::replyArray(response, "reply");
  std::vector<T> list;
  list.reserve(array.size());
  // One bad element throws out of the loop, so the caller gets an error and never a shortened
  // list.
  for (const Json& element : array) list.push_back(T::fromJson(tessarel::expectObject(element, "reply element")));
  co_return list;
}

// Unlike the lists, this builds its path only after the client has arrived. An id that cannot be
// encoded still fails before `get` runs, because the path is part of that call's argument.
Future<CadixFinanceMoneyState> loadMoneyState(Ref ref, std::string projectId) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(financeProjectPath(projectId, "/money-state")),
                                             "getCadixFinanceProjectMoneyState");
  const HttpResponse response = co_await sending;
  co_return CadixFinanceMoneyState::fromJson(tessarel::replyObject(response, "reply"));
}

Future<std::vector<CadixFinanceLineItemOption>> loadLineItems(Ref ref, std::string projectId) {
  Future<std::vector<CadixFinanceLineItemOption>> reading = getList<CadixFinanceLineItemOption>(
      ref, "/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/issues", "listCadixFinanceLineItems");
  std::vector<CadixFinanceLineItemOption> options = co_await reading;
  // An option is booked to by its id, so one without an id could not be chosen. The rest keep
  // their reply order: ids "a", "", "b" leave "a", "b".
  std::erase_if(options, [](const CadixFinanceLineItemOption& option) { return option.id.empty(); });
  co_return options;
}

// Not a coroutine: the full path is built before it returns, so the `tail` view is never held
// across a suspension. An id that cannot be encoded therefore throws straight into the provider's
// builder, not through the returned future.
template <class T>
Future<std::vector<T>> loadProjectList(Ref ref, std::string projectId, std::string_view tail,
                                       std::string operationName) {
  return getList<T>(std::move(ref), financeProjectPath(projectId, tail), std::move(operationName));
}

// The id is trimmed for the check alone; the five families get it as passed, so " p1" and "p1" are
// different keys. The check stands before the first watch, so a blank id starts none of the loads.
Future<CadixFinanceProjectBundle> loadBundle(Ref ref, std::string projectId) {
  if (tessarel::trimText(projectId).empty()) {
    throw platform::ArgumentError(projectId, "projectId", "projectId is required");
  }
  // All five start before the first is awaited, so they load together.
  Future<CadixFinanceMoneyState> money = ref.watchFuture(cadixFinanceMoneyStateProvider(projectId));
  Future<std::vector<CadixFinancePurchaseOrder>> orders =
      ref.watchFuture(cadixFinancePurchaseOrdersProvider(projectId));
  Future<std::vector<CadixFinanceInvoice>> invoices = ref.watchFuture(cadixFinanceSupplierInvoicesProvider(projectId));
  Future<std::vector<CadixFinancePayment>> payments = ref.watchFuture(cadixFinancePaymentsProvider(projectId));
  Future<std::vector<CadixFinanceDailyLog>> logs = ref.watchFuture(cadixFinanceDailyLogsProvider(projectId));
  (void)co_await money;
  // The money state's value is dropped; it is awaited so that its failure fails the bundle. The
  // fixed order of the awaits also decides which error is seen: if the money state and the
  // payments both fail, the money state's error is the one thrown.
  CadixFinanceProjectBundle bundle;
  bundle.purchaseOrders = co_await orders;
  bundle.invoices = co_await invoices;
  bundle.payments = co_await payments;
  bundle.dailyLogs = co_await logs;
  co_return bundle;
}

// Folds letters outside ASCII as well, which a bytewise tolower would not: "É" becomes "é". GLib
// returns a new buffer that the caller owns, so it is copied into `result` before being freed. A
// null return falls back to the unchanged text, and g_free accepts null.
std::string lowerCased(const std::string& text) {
  gchar* lowered = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = lowered ? lowered : text;
  g_free(lowered);
  return result;
}

Future<std::vector<tessarel::Contact>> loadContacts(Ref ref) {
  Future<tessarel::ContactPage> reading = ref.watchFuture(tessarel::contactsProvider(tessarel::ContactsFilters{}));
  tessarel::ContactPage page = co_await reading;
  std::vector<std::pair<std::string, tessarel::Contact>> keyed;
  keyed.reserve(page.items.size());
  // The lowered label is worked out once per contact here, not again at each comparison of the
  // sort. A contact with no name, company or e-mail gets the key "unnamed contact" and so sorts
  // among the u's.
  for (tessarel::Contact& contact : page.items) keyed.emplace_back(lowerCased(financeContactLabel(contact)), contact);
  // Compares the keys byte by byte: "Alice" comes before "bob" whatever the capitals, but "Émile"
  // comes after "Zoe", since the first byte of "é" is higher than "z". The sort is stable, so
  // contacts with equal labels stay in page order.
  std::ranges::stable_sort(keyed, {}, &std::pair<std::string, tessarel::Contact>::first);
  std::vector<tessarel::Contact> contacts;
  contacts.reserve(keyed.size());
  for (auto& [label, contact] : keyed) contacts.push_back(std::move(contact));
  co_return contacts;
}

// Missing text and text of only blanks both become "", so financeContactLabel needs a single test
// for either.
std::string trimmedOrEmpty(const std::optional<std::string>& text) {
  return text ? std::string(tessarel::trimText(*text)) : std::string();
}

}  // namespace

const platform::FutureProviderFamily<std::vector<CadixFinanceLineItemOption>, std::string>
    cadixFinanceLineItemsProvider =
        platform::FutureProviderFamily<std::vector<CadixFinanceLineItemOption>, std::string>(
            "cadixFinanceLineItemsProvider",
            [](Ref& ref, const std::string& projectId) {
              // Subscribed before the load starts, so the subscription is already in place while
              // the request is under way.
              platform::rebuildOnChange(ref, record_kind::issue);
              return loadLineItems(ref, projectId);
            })
            .autoDispose(false);

const platform::FutureProviderFamily<CadixFinanceMoneyState, std::string> cadixFinanceMoneyStateProvider =
    platform::FutureProviderFamily<CadixFinanceMoneyState, std::string>(
        "cadixFinanceMoneyStateProvider",
        [](Ref& ref, const std::string& projectId) {
          // The money state sums the project's budget lines, commitments, costs and takings: it follows each record
          // it sums.
          for (const char* kind :
               {record_kind::issue, record_kind::invoice, record_kind::purchaseOrder, record_kind::payment,
                record_kind::variation, record_kind::claim, record_kind::retention}) {
            // A kind left out here would leave old totals standing after such a record changed.
            // Daily logs are not summed: a new log reloads the log list alone, while a payment
            // reloads both the payments and the money state.
            platform::rebuildOnChange(ref, kind);
          }
          return loadMoneyState(ref, projectId);
        })
        .autoDispose(false);

const platform::FutureProviderFamily<std::vector<CadixFinancePurchaseOrder>, std::string>
    cadixFinancePurchaseOrdersProvider =
        platform::FutureProviderFamily<std::vector<CadixFinancePurchaseOrder>, std::string>(
            "cadixFinancePurchaseOrdersProvider",
            [](Ref& ref, const std::string& projectId) {
              platform::rebuildOnChange(ref, record_kind::purchaseOrder);
              return loadProjectList<CadixFinancePurchaseOrder>(ref, projectId, "/purchase-orders",
                                                                "listCadixFinancePurchaseOrders");
            })
            .autoDispose(false);

// The bundle and the back cost chart both watch this family, so an invoice change reaches them
// through it.
const platform::FutureProviderFamily<std::vector<CadixFinanceInvoice>, std::string>
    cadixFinanceSupplierInvoicesProvider =
        platform::FutureProviderFamily<std::vector<CadixFinanceInvoice>, std::string>(
            "cadixFinanceSupplierInvoicesProvider",
            [](Ref& ref, const std::string& projectId) {
              platform::rebuildOnChange(ref, record_kind::invoice);
              return loadProjectList<CadixFinanceInvoice>(ref, projectId, "/supplier-invoices",
                                                          "listCadixFinanceSupplierInvoices");
            })
            .autoDispose(false);

const platform::FutureProviderFamily<std::vector<CadixFinancePayment>, std::string> cadixFinancePaymentsProvider =
    platform::FutureProviderFamily<std::vector<CadixFinancePayment>, std::string>(
        "cadixFinancePaymentsProvider",
        [](Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::payment);
          return loadProjectList<CadixFinancePayment>(ref, projectId, "/payments", "listCadixFinancePayments");
        })
        .autoDispose(false);

const platform::FutureProviderFamily<std::vector<CadixFinanceDailyLog>, std::string> cadixFinanceDailyLogsProvider =
    platform::FutureProviderFamily<std::vector<CadixFinanceDailyLog>, std::string>(
        "cadixFinanceDailyLogsProvider",
        [](Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::dailyLog);
          return loadProjectList<CadixFinanceDailyLog>(ref, projectId, "/daily-logs", "listCadixFinanceDailyLogs");
        })
        .autoDispose(false);

// Subscribes to no record kind, because its watches already carry the changes. After a payment
// change the payments and the money state are fetched again, while the purchase orders, invoices
// and daily logs come from their kept members.
const platform::FutureProviderFamily<CadixFinanceProjectBundle, std::string> cadixFinanceProjectBundleProvider =
    platform::FutureProviderFamily<CadixFinanceProjectBundle, std::string>(
        "cadixFinanceProjectBundleProvider",
        [](Ref& ref, const std::string& projectId) { return loadBundle(ref, projectId); })
        .autoDispose(false);

// Has no change-hub subscription of its own; it is rebuilt when the contacts page it watches is.
const platform::FutureProvider<std::vector<tessarel::Contact>> cadixFinanceContactsProvider =
    platform::FutureProvider<std::vector<tessarel::Contact>>("cadixFinanceContactsProvider",
                                                             [](Ref& ref) { return loadContacts(ref); });

// Serves as both the shown text and the sort key of loadContacts, so a change here also reorders
// the contacts. A display name of "  " with a company name of " North Yard " gives "North Yard".
std::string financeContactLabel(const tessarel::Contact& contact) {
  for (std::string label : {std::string(tessarel::trimText(contact.displayName)), trimmedOrEmpty(contact.companyName),
                            trimmedOrEmpty(contact.email)}) {
    if (!label.empty()) return label;
  }
  return "Unnamed contact";
}

}  // namespace cadix
