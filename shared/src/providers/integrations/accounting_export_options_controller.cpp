/*
 * Holds the values chosen for one accounting export and fetches what can be chosen: saved
 * defaults, two lookup lists and customer search results. The controller's methods pass a
 * shared_ptr of it to free coroutines, which send the request, let readList or readSearch turn the
 * JSON into choices and write those back through the setters. New state is reported by changed(),
 * and newly chosen values also by announce(), which sends the whole options object. detach() can
 * come while a request is under way, so the coroutines test attached() after waiting.
 */
#include "shared/src/providers/integrations/accounting_export_options_controller.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/json_request.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/integrations/accounting_lookup_records.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using AccountingOptions = std::shared_ptr<AccountingExportOptionsController>;

// The keys are matched by position to customer_, first_, second_ and groupBy_ in options(). The
// fourth is empty here, and hasGroupBy() being false for Xero keeps options() from writing an
// entry under it.
constexpr AccountingExportTexts kXero{.integrationId = "xero",
                                      .searchLabel = "Contact",
                                      .searchHint = "Search Xero contacts (optional)...",
                                      .firstLabel = "Account Code",
                                      .firstHint = "Select account code (optional)...",
                                      .secondLabel = "Tax Type",
                                      .secondHint = "Select tax type (optional)...",
                                      .searchPath = "/go-api/integrations/xero/contacts/search",
                                      .searchFailure = "Failed to search contacts",
                                      .firstPath = "/go-api/integrations/xero/account-codes",
                                      .firstFailure = "Failed to load account codes",
                                      .secondPath = "/go-api/integrations/xero/tax-rates",
                                      .secondFailure = "Failed to load tax rates",
                                      .defaultsFailure = "Failed to load Xero export defaults",
                                      .keys = {"contactId", "accountCode", "taxType", ""}};

// With customer "12", no item, no tax code and group by "location", options() gives {"customerId":
// "12", "groupBy": "location"}.
constexpr AccountingExportTexts kQuickBooks{.integrationId = "quickbooks",
                                            .searchLabel = "Customer",
                                            .searchHint = "Search QuickBooks customers (optional)...",
                                            .firstLabel = "Item",
                                            .firstHint = "Select item (optional)...",
                                            .secondLabel = "Tax Code",
                                            .secondHint = "Select tax code (optional)...",
                                            .searchPath = "/go-api/integrations/quickbooks/customers/search",
                                            .searchFailure = "Failed to search QuickBooks customers",
                                            .firstPath = "/go-api/integrations/quickbooks/items",
                                            .firstFailure = "Failed to load QuickBooks items",
                                            .secondPath = "/go-api/integrations/quickbooks/tax-codes",
                                            .secondFailure = "Failed to load QuickBooks tax codes",
                                            .defaultsFailure = "Failed to load QuickBooks export defaults",
                                            .keys = {"customerId", "itemId", "taxCodeRef", "groupBy"}};

// The three Uid keys go with the uid fields that readList and readSearch take as values for MYOB.
constexpr AccountingExportTexts kMyob{.integrationId = "myob",
                                      .searchLabel = "Customer",
                                      .searchHint = "Search MYOB customers (optional)...",
                                      .firstLabel = "Income Account",
                                      .firstHint = "Select account (optional)...",
                                      .secondLabel = "Tax Code",
                                      .secondHint = "Select tax code (optional)...",
                                      .searchPath = "/go-api/integrations/myob/customers/search",
                                      .searchFailure = "Failed to search MYOB customers",
                                      .firstPath = "/go-api/integrations/myob/accounts",
                                      .firstFailure = "Failed to load MYOB accounts",
                                      .secondPath = "/go-api/integrations/myob/tax-codes",
                                      .secondFailure = "Failed to load MYOB tax codes",
                                      .defaultsFailure = "Failed to load MYOB export defaults",
                                      .keys = {"customerUid", "accountUid", "taxCodeUid", "groupBy"}};

std::string accountingFailureText(const std::exception_ptr& failure) { return describeException(failure).text; }

void logAccountingFailure(std::string_view message, const std::exception_ptr& failure) {
  logError(message, {{"error", accountingFailureText(failure)}});
}

}  // namespace

// Getting the client and sending the request fail differently: without a client the result is
// nullopt, while an error of the send itself leaves as an exception for the caller to log under
// its own message.
platform::Future<std::optional<platform::HttpRawResponse>> sendAccountingRequest(platform::HttpRequest request) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  if (const std::exception_ptr failure = co_await platform::failureOf(reading)) {
    // A cancellation does not mean that the client is missing, so it must reach the caller as a
    // cancellation and not be logged and turned into nullopt.
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    logAccountingFailure("Failed to get access token", failure);
    // Callers treat nullopt like an unsuccessful status and stop quietly, so this failure is
    // logged just once, above.
    co_return std::nullopt;
  }
  platform::Future<platform::HttpRawResponse> sending = reading.get()->sendOnce(std::move(request));
  co_return co_await sending;
}

namespace {

// The list under `key` (absent or null: empty), each element an object.
template <class Record, class Convert>
std::vector<AccountingChoice> choicesOf(const Json& reply, std::string_view key, Convert convert) {
  expectObject(reply, "reply");
  std::vector<AccountingChoice> choices;
  if (const Json* list = readArray(reply, key)) {
    // The order of the reply is kept. An exception from one element leaves the function before the
    // return, so no partial list gets out.
    for (const Json& element : *list) choices.push_back(convert(Record::fromJson(expectObject(element, key))));
  }
  return choices;
}

// Loads the first or second lookup list. Errors end here in the log, so the returned future
// completes normally and whoever awaits it can go on to the other list.
platform::Future<void> listLoading(AccountingOptions self, bool first) {
  const AccountingExportTexts& texts = self->texts();
  const std::string_view failureMessage = first ? texts.firstFailure : texts.secondFailure;
  // The lambda captures nothing and takes self as a parameter on purpose: parameters are kept in
  // the coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement. Holding self also keeps the controller alive across the wait.
  platform::Future<void> attempt = [](AccountingOptions self, bool first) -> platform::Future<void> {
    const AccountingExportTexts& texts = self->texts();
    platform::Future<std::optional<platform::HttpRawResponse>> sending = sendAccountingRequest(
        {.method = "GET", .url = Config::goRestUrl() + std::string(first ? texts.firstPath : texts.secondPath)});
    const std::optional<platform::HttpRawResponse> response = co_await sending;
    // attached() has to be tested after the wait, since setList does not test it. On any of these
    // three exits the list shown before stays.
    if (!response || !platform::isSuccessStatus(response->statusCode) || !self->attached()) co_return;
    // The reply is fully read before setList runs, so a parse error leaves the old list untouched.
    self->setList(first, self->readList(first, parseJson(response->body)));
  }(self, first);
  // Cancellation::returned hands a cancellation back as a value too, so the next line can tell it
  // from a real error and leave it out of the log.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) logAccountingFailure(failureMessage, failure);
}

platform::Future<void> defaultsLoading(AccountingOptions self) {
  self->setLoading(true);
  platform::Future<void> attempt = [](AccountingOptions self) -> platform::Future<void> {
    // The defaults need no request, so they are applied and announced before the lists arrive. If
    // this throws, neither list is loaded and the defaults failure is logged below.
    self->applyDefaults();
    // Both futures are created before either is awaited, so the second list does not wait for the
    // first one's answer.
    platform::Future<void> firstList = self->loadList(true);
    platform::Future<void> secondList = self->loadList(false);
    co_await firstList;
    co_await secondList;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) logAccountingFailure(self->texts().defaultsFailure, failure);
  // Reached after success and after a logged error alike, so a failed load does not leave the
  // panel in its loading state.
  if (self->attached()) self->setLoading(false);
}

platform::Future<void> searching(AccountingOptions self, std::string text) {
  // Trimming serves this test only: "   " clears the results without a request, while " acme " is
  // sent with its spaces.
  if (trimText(text).empty()) {
    self->setSearchResults({});
    co_return;
  }
  const AccountingExportTexts& texts = self->texts();
  platform::Future<void> attempt = [](AccountingOptions self, std::string text) -> platform::Future<void> {
    const AccountingExportTexts& texts = self->texts();
    platform::Future<std::optional<platform::HttpRawResponse>> sending = sendAccountingRequest(
        jsonRequest("POST", Config::goRestUrl() + std::string(texts.searchPath), Json{{"query", text}}.dump()));
    const std::optional<platform::HttpRawResponse> response = co_await sending;
    // An unsuccessful status keeps the results of the previous search.
    if (!response || !platform::isSuccessStatus(response->statusCode) || !self->attached()) co_return;
    self->setSearchResults(self->readSearch(parseJson(response->body)));
  }(self, std::move(text));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // The failure stops here, so callers of search() get a future that completes normally.
  if (failure && !platform::isCancellation(failure)) logAccountingFailure(texts.searchFailure, failure);
}

}  // namespace

const AccountingExportTexts& accountingExportTexts(AccountingExportKind kind) {
  // There is no default label, so compilers that check enum switches can point out a kind without
  // a case. MYOB shares the final return, and so would a kind added without its own case.
  switch (kind) {
    case AccountingExportKind::xero:
      return kXero;
    case AccountingExportKind::quickBooks:
      return kQuickBooks;
    case AccountingExportKind::myob:
      break;
  }
  return kMyob;
}

const std::vector<AccountingChoice>& accountingGroupByChoices() {
  // Built on the first call and then shared, so the returned reference stays valid. The first
  // value, "", equals the initial groupBy_, which makes "No grouping" the starting choice.
  static const std::vector<AccountingChoice> choices{
      {"", "No grouping"}, {"location", "Group by Location"}, {"damageType", "Group by Damage Type"}};
  return choices;
}

std::shared_ptr<AccountingExportOptionsController> AccountingExportOptionsController::create(
    platform::ProviderContainer& container, AccountingExportKind kind, Hooks hooks) {
  // The constructor is private, so std::make_shared could not call it. Ownership by shared_ptr is
  // required, because shared_from_this() throws on an object that no shared_ptr holds.
  return std::shared_ptr<AccountingExportOptionsController>(
      new AccountingExportOptionsController(container, kind, std::move(hooks)));
}

// Requests under way are not stopped; their coroutines see attached_ false and drop the answer.
// Emptying the hooks releases what they captured and silences changed() and announce(), and
// cancelling the timer drops a search still waiting for its delay.
void AccountingExportOptionsController::detach() {
  attached_ = false;
  hooks_ = {};
  debounce_.cancel();
}

Json AccountingExportOptionsController::options() const {
  const auto& keys = texts().keys;
  // Starts as an object, so having nothing chosen gives {} and not null.
  Json options = Json::object();
  // Only an unset optional is left out: a customer, first or second choice holding "" is still
  // written, unlike an empty group by.
  if (customer_) options[std::string(keys[0])] = *customer_;
  if (first_) options[std::string(keys[1])] = *first_;
  if (second_) options[std::string(keys[2])] = *second_;
  if (hasGroupBy() && !groupBy_.empty()) options[std::string(keys[3])] = groupBy_;
  return options;
}

platform::Future<void> AccountingExportOptionsController::loadDefaults() {
  // The disposed test must come first, as the short circuit then keeps a disposed container from
  // being read.
  if (container_.isDisposed() || !container_.read(integrationProvider(std::string(texts().integrationId)))) {
    return platform::Future<void>::ready();
  }
  return defaultsLoading(shared_from_this());
}

void AccountingExportOptionsController::applyDefaults() {
  // The result may be null: dynamic_cast of a null pointer yields null, so all three casts below
  // fail and the last branch returns.
  const std::shared_ptr<const Integration> integration =
      container_.read(integrationsControllerProvider).getIntegration(texts().integrationId);
  // Collected in locals first, so the early returns below leave the present choices as they are
  // and announce nothing.
  std::optional<std::string> customer;
  std::optional<std::string> first;
  std::optional<std::string> second;
  // The branch follows the type of the stored integration and not kind_.
  if (const auto* xero = dynamic_cast<const XeroIntegration*>(integration.get())) {
    const auto settings = xero->settings();
    if (!settings) return;
    customer = settings->defaultContactId();
    first = settings->defaultAccountCode();
    second = settings->defaultTaxType();
  } else if (const auto* books = dynamic_cast<const QuickBooksIntegration*>(integration.get())) {
    const auto settings = books->settings();
    if (!settings) return;
    customer = settings->defaultCustomerId();
    first = settings->defaultItemId();
    second = settings->defaultTaxCodeRef();
  } else if (const auto* myob = dynamic_cast<const MyobIntegration*>(integration.get())) {
    const auto settings = myob->settings();
    if (!settings) return;
    customer = settings->defaultCustomerUid();
    first = settings->defaultAccountUid();
    second = settings->defaultTaxCodeUid();
  } else {
    return;
  }
  // All three choices are replaced together, so a default that is not set clears an earlier
  // choice. groupBy_ has no saved default here and is kept.
  customer_ = std::move(customer);
  first_ = std::move(first);
  second_ = std::move(second);
  changed();
  announce();
}

platform::Future<void> AccountingExportOptionsController::loadList(bool first) {
  return listLoading(shared_from_this(), first);
}

void AccountingExportOptionsController::searchChanged(std::string text) {
  // A weak pointer, so that a waiting timer does not keep the controller alive.
  std::weak_ptr<AccountingExportOptionsController> weak = weak_from_this();
  // Each call replaces the timer of the one before. Changes at 0, 200 and 400 ms lead to one
  // search, at 900 ms, with the last text.
  debounce_ = platform::Clock::current().timer(kSearchDebounce, [weak, text = std::move(text)] {
    if (auto self = weak.lock(); self && self->attached()) {
      // Nobody awaits this search, so an empty handler takes its completion. The coroutine holds
      // its own shared_ptr, and errors have been logged by then.
      self->search(text).onComplete([](const platform::Future<void>&) {});
    }
  });
}

platform::Future<void> AccountingExportOptionsController::search(std::string text) {
  return searching(shared_from_this(), std::move(text));
}

// The kind and first decide three things together: the reply key, the record type and the field
// used as value. That field must be the one the backend expects under keys[1] or keys[2], since
// options() sends it unchanged.
std::vector<AccountingChoice> AccountingExportOptionsController::readList(bool first, const Json& reply) const {
  switch (kind_) {
    case AccountingExportKind::xero:
      if (first) {
        return choicesOf<XeroAccountCode>(reply, "accountCodes", [](const XeroAccountCode& r) {
          return AccountingChoice{r.code, r.displayText()};
        });
      }
      return choicesOf<XeroTaxRate>(reply, "taxRates", [](const XeroTaxRate& r) {
        return AccountingChoice{r.taxType, r.displayText()};
      });
    case AccountingExportKind::quickBooks:
      if (first) {
        return choicesOf<QuickBooksItem>(reply, "items", [](const QuickBooksItem& r) {
          return AccountingChoice{r.id, r.displayText()};
        });
      }
      return choicesOf<QuickBooksTaxCode>(reply, "taxCodes", [](const QuickBooksTaxCode& r) {
        return AccountingChoice{r.id, r.displayText()};
      });
    case AccountingExportKind::myob:
      break;
  }
  if (first) {
    return choicesOf<MyobAccount>(reply, "accounts", [](const MyobAccount& r) {
      return AccountingChoice{r.uid, r.displayText()};
    });
  }
  // MYOB and QuickBooks both answer under "taxCodes", but the value is the uid here and the id
  // there.
  return choicesOf<MyobTaxCode>(reply, "taxCodes", [](const MyobTaxCode& r) {
    return AccountingChoice{r.uid, r.displayText()};
  });
}

// The value is the identifier that options() writes under keys[0] once it is picked; the name is
// only shown.
std::vector<AccountingChoice> AccountingExportOptionsController::readSearch(const Json& reply) const {
  switch (kind_) {
    case AccountingExportKind::xero:
      return choicesOf<XeroContact>(reply, "contacts", [](const XeroContact& r) {
        return AccountingChoice{r.contactId, r.name};
      });
    case AccountingExportKind::quickBooks:
      return choicesOf<QuickBooksCustomer>(reply, "customers", [](const QuickBooksCustomer& r) {
        return AccountingChoice{r.id, r.displayName};
      });
    case AccountingExportKind::myob:
      break;
  }
  return choicesOf<MyobCustomer>(reply, "customers", [](const MyobCustomer& r) {
    return AccountingChoice{r.uid, r.displayName};
  });
}

void AccountingExportOptionsController::setLoading(bool loading) {
  loading_ = loading;
  changed();
}

// The conditional below yields the member itself and not a copy, so the move assigns to the
// selected list. Callers test attached() first.
void AccountingExportOptionsController::setList(bool first, std::vector<AccountingChoice> list) {
  (first ? firstList_ : secondList_) = std::move(list);
  changed();
}

void AccountingExportOptionsController::setSearchResults(std::vector<AccountingChoice> results) {
  // Tested here as well because searching() clears the results for blank text without looking at
  // attached().
  if (!attached_) return;
  searchResults_ = std::move(results);
  changed();
}

// Takes a plain string, so a pick can replace the customer but not unset it; only applyDefaults()
// can do that.
void AccountingExportOptionsController::pickCustomer(std::string value) {
  customer_ = std::move(value);
  changed();
  announce();
}

// nullopt takes the key out of the options: for Xero, "accountCode" is then missing from the next
// report.
void AccountingExportOptionsController::chooseFirst(std::optional<std::string> value) {
  first_ = std::move(value);
  changed();
  announce();
}

void AccountingExportOptionsController::chooseSecond(std::optional<std::string> value) {
  second_ = std::move(value);
  changed();
  announce();
}

// Choosing "" still announces, so the listener receives options without the group by key and can
// drop the old one.
void AccountingExportOptionsController::chooseGroupBy(std::string value) {
  groupBy_ = std::move(value);
  changed();
  announce();
}

void AccountingExportOptionsController::announce() {
  // Sends the complete set and not just the change, so the receiver can replace what it held. The
  // test matters because calling an empty std::function throws.
  if (hooks_.onOptionsChanged) hooks_.onOptionsChanged(options());
}

void AccountingExportOptionsController::changed() {
  if (hooks_.onChanged) hooks_.onChanged();
}

}  // namespace tessarel
