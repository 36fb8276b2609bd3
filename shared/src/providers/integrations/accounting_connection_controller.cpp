/*
 * Runs the connect, save and disconnect operations behind an accounting system's settings card.
 * Each public operation hands a shared_ptr of the controller to a coroutine, which talks to the
 * backend or the shared integrations controller and reports back through the controller's hooks
 * and busy flags. Whether the system is connected is not stored here but read from the shared
 * integrations state, so connect reloads that state before each check. Detaching empties the
 * hooks, after which late results have nowhere to go.
 */
#include "shared/src/providers/integrations/accounting_connection_controller.h"

#include <stdexcept>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/json_request.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/integrations/integrations_controller.h"

namespace tessarel {

namespace {

using Connection = std::shared_ptr<AccountingConnectionController>;

// The order of `settingsKeys` matters: saveBody() pairs them by position with the chosen customer,
// first and second default. The label and hint fields follow the same three roles.
constexpr AccountingConnectionTexts kXeroConnection{
    .integrationId = "xero",
    .name = "Xero",
    .accountPrefix = "Organization: ",
    .startPath = "/go-api/integrations/xero/oauth/start",
    .savePath = "/go-api/integrations/xero/settings",
    .settingsKeys = {"defaultContactId", "defaultAccountCode", "defaultTaxType"},
    .customerLabel = "Default Contact",
    .customerHint = "Search contacts...",
    .firstLabel = "Default Account Code",
    .firstHint = "Select account code...",
    .secondLabel = "Default Tax Type",
    .secondHint = "Select tax type..."};

// Same positions as above: a first choice of "7" is saved here as defaultItemId, where Xero would
// save it as defaultAccountCode.
constexpr AccountingConnectionTexts kQuickBooksConnection{
    .integrationId = "quickbooks",
    .name = "QuickBooks",
    .accountPrefix = "Company: ",
    .startPath = "/go-api/integrations/quickbooks/oauth/start",
    .savePath = "/go-api/integrations/quickbooks/settings",
    .settingsKeys = {"defaultCustomerId", "defaultItemId", "defaultTaxCodeRef"},
    .customerLabel = "Default Customer",
    .customerHint = "Search customers...",
    .firstLabel = "Default Item",
    .firstHint = "Select item...",
    .secondLabel = "Default Tax Code",
    .secondHint = "Select tax code..."};

constexpr AccountingConnectionTexts kMyobConnection{
    .integrationId = "myob",
    .name = "MYOB",
    .accountPrefix = "Company: ",
    .startPath = "/go-api/integrations/myob/oauth/start",
    .savePath = "/go-api/integrations/myob/settings",
    .settingsKeys = {"defaultCustomerUid", "defaultAccountUid", "defaultTaxCodeUid"},
    .customerLabel = "Default Customer",
    .customerHint = "Search customers...",
    .firstLabel = "Default Income Account",
    .firstHint = "Select account...",
    .secondLabel = "Default Tax Code",
    .secondHint = "Select tax code..."};

// For the log only; the failure hook receives the exception itself with a context text.
std::string connectionFailureText(const std::exception_ptr& failure) { return describeException(failure).text; }

bool isOAuthAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Holding `self` by shared_ptr keeps the controller alive through the whole flow, even when its
// card drops it. The steps run in an inner coroutine so that any exception among them ends in one
// place, where the busy flag is cleared.
platform::Future<void> runConnect(Connection self) {
  const AccountingConnectionTexts& texts = self->texts();
  const std::string name(texts.name);
  self->setConnecting(true);
  logInfo("Starting " + name + " OAuth flow");
  // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
  // the coroutine's frame, whereas captures would live in this temporary closure, gone once the
  // statement ends while the coroutine is still suspended.
  platform::Future<void> attempt = [](Connection self, AccountingConnectionTexts texts,
                                      std::string name) -> platform::Future<void> {
    platform::Future<std::optional<platform::HttpRawResponse>> sending =
        sendAccountingRequest(jsonRequest("POST", Config::goRestUrl() + std::string(texts.startPath)));
    const std::optional<platform::HttpRawResponse> sent = co_await sending;
    // An empty result is told apart from a refusal: a refusal has a status and body to quote, this
    // has neither.
    if (!sent) throw std::runtime_error("Not authenticated");
    const platform::HttpRawResponse& response = *sent;
    if (!platform::isSuccessStatus(response.statusCode)) {
      throw std::runtime_error("Failed to start OAuth flow: " + refusalText(response.statusCode, response.body));
    }
    const Json reply = parseJson(response.body);
    const std::optional<std::string> authUrl = readString(expectObject(reply, "reply"), "authUrl");
    if (!authUrl || authUrl->empty()) throw std::runtime_error("Invalid OAuth URL received");
    // Only a web address goes to the browser.
    if (!isOAuthAddress(*authUrl)) throw std::runtime_error("Could not launch OAuth URL");
    // The card may have gone while the request was under way. Cancelling ends the attempt without
    // a log entry or message, and no browser opens for a card that is no longer there.
    if (!self->attached()) throw platform::CancelledError();
    try {
      platform::Future<void> opening = self->launch(*authUrl);
      co_await opening;
    } catch (const platform::CancelledError&) {
      // Passed on unchanged so that the outer check still recognises a cancellation; any other
      // launch error is replaced by one uniform message.
      throw;
    } catch (...) {
      throw std::runtime_error("Could not launch OAuth URL");
    }
    // The wait comes first, so the first check is made after 2 s, and 60 checks make 120 s of
    // waiting plus the time the reloads take.
    for (int check = 1; check <= AccountingConnectionController::kPollChecks; ++check) {
      platform::Future<void> waiting = platform::Clock::current().delay(AccountingConnectionController::kPollInterval);
      co_await waiting;
      // A card that went can no longer read the state: the attempt ends there, only logged.
      if (!self->attached()) throw std::runtime_error("The settings card was closed");
      // isConnected() only reads the shared state, so this reload has to finish first or the check
      // would see the previous answer.
      platform::Future<void> reloading = self->container().notifier(integrationsControllerProvider).loadIntegrations();
      co_await reloading;
      // Checked again because the card can also go during the reload.
      if (!self->attached()) throw std::runtime_error("The settings card was closed");
      if (!self->isConnected()) continue;
      logInfo(name + " connection successful");
      // Awaited before the success message, so the defaults have been loaded by the time the user
      // is told.
      platform::Future<void> loading = self->loadSettings();
      co_await loading;
      self->succeed("Successfully connected to " + name + "!");
      break;
    }
  }(self, texts, name);
  // Turns the outcome into a value instead of a throw, cancellation included, so the lines below
  // run however the attempt ended. A cancellation is neither logged nor shown.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) {
    logError("Failed to connect to " + name, {{"error", connectionFailureText(failure)}});
    self->fail(failure, "Failed to connect to " + name);
  }
  self->setConnecting(false);
}

// Built like runConnect: an inner coroutine does the work and the outer one reports a failure and
// clears the flag.
platform::Future<void> runSave(Connection self) {
  const AccountingConnectionTexts& texts = self->texts();
  const std::string name(texts.name);
  self->setSaving(true);
  // Taken before the request is sent, so choices changed while saving is under way are not part of
  // this save.
  const Json body = self->saveBody();
  platform::Future<void> attempt = [](Connection self, AccountingConnectionTexts texts, std::string name,
                                      Json body) -> platform::Future<void> {
    platform::Future<std::optional<platform::HttpRawResponse>> sending =
        sendAccountingRequest(jsonRequest("POST", Config::goRestUrl() + std::string(texts.savePath), body.dump()));
    const std::optional<platform::HttpRawResponse> sent = co_await sending;
    if (!sent) throw std::runtime_error("Not authenticated");
    const platform::HttpRawResponse& response = *sent;
    if (!platform::isSuccessStatus(response.statusCode)) {
      throw std::runtime_error("Failed to save settings: " + refusalText(response.statusCode, response.body));
    }
    logInfo(name + " settings saved");
    // Brings the shared integrations state up to date with what was just saved before success is
    // announced.
    platform::Future<void> reloading = self->container().notifier(integrationsControllerProvider).loadIntegrations();
    co_await reloading;
    self->succeed(name + " integration settings saved successfully!");
  }(self, texts, name, std::move(body));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) {
    logError("Failed to save " + name + " settings", {{"error", connectionFailureText(failure)}});
    self->fail(failure, "Failed to save settings");
  }
  self->setSaving(false);
}

// The failure is received as a value, so either outcome leads to a single message: onFailure with
// the exception, or onInfo with the system's name.
platform::Future<void> runDisconnect(Connection self) {
  const std::string id(self->texts().integrationId);
  const std::string name(self->texts().name);
  platform::Future<void> removing = self->container().notifier(integrationsControllerProvider).disableIntegration(id);
  if (const std::exception_ptr failure = co_await platform::failureOf(std::move(removing))) {
    self->fail(failure, "Failed to disconnect integration");
  } else {
    self->inform(name + " integration disconnected");
  }
}

}  // namespace

const AccountingConnectionTexts& accountingConnectionTexts(AccountingExportKind kind) {
  switch (kind) {
    case AccountingExportKind::xero:
      return kXeroConnection;
    case AccountingExportKind::quickBooks:
      return kQuickBooksConnection;
    case AccountingExportKind::myob:
      // Leaves the switch for the final return, which gives the function a result on every path.
      // Without a default label, compilers that warn about unhandled enumerators can point out a
      // newly added kind here.
      break;
  }
  return kMyobConnection;
}

// The defaults controller gets a hook holding a raw `this`, which the destructor makes sound by
// detaching it. The hook looks up `hooks_.onChanged` at each call, so after detach() it does
// nothing.
AccountingConnectionController::AccountingConnectionController(platform::ProviderContainer& container,
                                                               AccountingExportKind kind, Hooks hooks)
    : container_(container), kind_(kind), hooks_(std::move(hooks)) {
  AccountingExportOptionsController::Hooks defaultsHooks;
  defaultsHooks.onChanged = [this] {
    if (hooks_.onChanged) hooks_.onChanged();
  };
  defaults_ = AccountingExportOptionsController::create(container, kind, std::move(defaultsHooks));
}

std::shared_ptr<AccountingConnectionController> AccountingConnectionController::create(
    platform::ProviderContainer& container, AccountingExportKind kind, Hooks hooks) {
  // The constructor is private, so std::make_shared cannot reach it. Creation through here also
  // ensures the shared ownership that shared_from_this() needs.
  return std::shared_ptr<AccountingConnectionController>(
      new AccountingConnectionController(container, kind, std::move(hooks)));
}

// The lookups may outlive this controller in their requests; they must not call back into it.
AccountingConnectionController::~AccountingConnectionController() { defaults_->detach(); }

// Requests already under way are not stopped; they finish against empty hooks. Replacing the hooks
// also releases whatever their callbacks captured.
void AccountingConnectionController::detach() {
  attached_ = false;
  hooks_ = {};
  defaults_->detach();
}

// The disposed check comes first because a read needs a live container. An integration that is
// absent counts as not connected.
bool AccountingConnectionController::isConnected() const {
  if (container_.isDisposed()) return false;
  const std::shared_ptr<const Integration> integration =
      container_.read(integrationProvider(std::string(texts().integrationId)));
  return integration && integration->isConfigured();
}

// Tries each system's integration type in turn. A dynamic_cast of a null pointer is null, so an
// absent integration falls through all three tests to none, as does one without settings.
std::optional<std::string> AccountingConnectionController::accountName() const {
  if (container_.isDisposed()) return std::nullopt;
  const std::shared_ptr<const Integration> integration =
      container_.read(integrationsControllerProvider).getIntegration(texts().integrationId);
  try {
    if (const auto* xero = dynamic_cast<const XeroIntegration*>(integration.get()); xero && xero->settings()) {
      return xero->settings()->tenantName();
    }
    if (const auto* books = dynamic_cast<const QuickBooksIntegration*>(integration.get()); books && books->settings()) {
      return books->settings()->companyName();
    }
    if (const auto* myob = dynamic_cast<const MyobIntegration*>(integration.get()); myob && myob->settings()) {
      return myob->settings()->companyName();
    }
  } catch (const std::exception&) {
    // A name of another type is no name.
  }
  return std::nullopt;
}

// Completes at once when detached or not connected, so callers may await it without checking
// first.
platform::Future<void> AccountingConnectionController::loadSettings() {
  if (!attached_ || !isConnected()) return platform::Future<void>::ready();
  return defaults_->loadDefaults();
}

// While a connect is running, a further call starts nothing and returns a completed future, not
// the running one; its completion says nothing about the flow's result.
platform::Future<void> AccountingConnectionController::connect() {
  if (connecting_) return platform::Future<void>::ready();
  return runConnect(shared_from_this());
}

// A default that is not chosen is left out rather than sent as null. For Xero with customer "C1",
// first "200" and no second, the body is
// {"customSettings":{"defaultContactId":"C1","defaultAccountCode":"200"}}; with nothing chosen,
// customSettings is an empty object.
Json AccountingConnectionController::saveBody() const {
  const auto& keys = texts().settingsKeys;
  Json custom = Json::object();
  if (defaults_->customer()) custom[std::string(keys[0])] = *defaults_->customer();
  if (defaults_->first()) custom[std::string(keys[1])] = *defaults_->first();
  if (defaults_->second()) custom[std::string(keys[2])] = *defaults_->second();
  Json body = Json::object();
  body["customSettings"] = std::move(custom);
  return body;
}

// Ignores a call during a running save in the same way as connect().
platform::Future<void> AccountingConnectionController::save() {
  if (saving_) return platform::Future<void>::ready();
  return runSave(shared_from_this());
}

platform::Future<void> AccountingConnectionController::disconnect() { return runDisconnect(shared_from_this()); }

// The flag is set before the hook runs, so a card that reads connecting() from within onChanged
// sees the new value.
void AccountingConnectionController::setConnecting(bool value) {
  connecting_ = value;
  if (hooks_.onChanged) hooks_.onChanged();
}

void AccountingConnectionController::setSaving(bool value) {
  saving_ = value;
  if (hooks_.onChanged) hooks_.onChanged();
}

// `context` is only a view. The callers above pass string literals, which stay valid for the whole
// program; a text built on the spot would last only for the call.
void AccountingConnectionController::fail(const std::exception_ptr& failure, std::string_view context) {
  if (hooks_.onFailure) hooks_.onFailure(failure, context);
}

void AccountingConnectionController::succeed(std::string text) {
  if (hooks_.onSuccess) hooks_.onSuccess(std::move(text));
}

void AccountingConnectionController::inform(std::string text) {
  if (hooks_.onInfo) hooks_.onInfo(std::move(text));
}

// A missing hook, as after detach(), yields a failed future rather than a throw. In runConnect the
// text "No browser" is then replaced by "Could not launch OAuth URL".
platform::Future<void> AccountingConnectionController::launch(std::string url) {
  if (!hooks_.launch) return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("No browser")));
  return hooks_.launch(std::move(url));
}

}  // namespace tessarel
