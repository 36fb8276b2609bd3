/*
 * Keeps the list of personal API keys and edits it locally after a create or a revocation, so
 * neither needs a reload. The public calls other than build hand a static coroutine a weak
 * pointer, which it locks afresh for each state write: a request in flight does not keep the
 * notifier alive, and nothing is written once it is gone. build and refresh share loadKeys, which
 * logs and records a failure before raising it. The functions at the end hold the form's checks,
 * dates and texts.
 */
#include "app/services/providers/api_keys_provider.h"

#include <exception>
#include <utility>

#include "app/services/api/api_keys_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using platform::Future;
using KeysValue = platform::AsyncValue<ApiKeysState>;

// Asked for at the start of each operation, so the notifier stores no client of its own.
Future<std::shared_ptr<HttpClientWrapper>> readKeysClient(platform::Ref ref) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  co_return client;
}

// The list in force, also the one a loading or failed state still carries; null without one or after disposal.
const ApiKeysState* heldKeys(const std::shared_ptr<ApiKeysNotifier>& notifier) {
  // mounted is tested before the state is read. The result is a borrowed pointer: callers keep the
  // notifier locked while they use it and build the next list before setState replaces the current
  // one.
  return notifier && notifier->mounted() ? notifier->state().value() : nullptr;
}

}  // namespace

Future<ApiKeysState> ApiKeysNotifier::build() { return loadKeys(ref()); }

Future<ApiKeysState> ApiKeysNotifier::loadKeys(platform::Ref ref) {
  Future<ApiKeysState> attempt = [](platform::Ref ref) -> Future<ApiKeysState> {
    Future<std::shared_ptr<HttpClientWrapper>> reading = readKeysClient(ref);
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    Future<std::vector<std::shared_ptr<ApiKeyView>>> listing = ApiKeysApi(client).listApiKeys();
    std::vector<std::shared_ptr<ApiKeyView>> keys = co_await listing;
    co_return ApiKeysState{std::move(keys)};
  }(std::move(ref));
  // Cancellation is asked for as a value here so that it can be told apart: it skips the log and
  // the error handler, yet is rethrown below like any other failure.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    logError("Failed to load API keys: " + describeException(failure).text);
    CentralizedErrorHandler::instance().handleException(failure, "apiKeysProvider");
  }
  std::rethrow_exception(failure);
}

Future<void> ApiKeysNotifier::refresh() { return refreshing(weak_from_this(), ref()); }

Future<void> ApiKeysNotifier::refreshing(Self self, platform::Ref ref) {
  if (const auto notifier = self.lock()) notifier->setState(KeysValue::loading());
  Future<void> attempt = [](Self self, platform::Ref ref) -> Future<void> {
    Future<ApiKeysState> loading = loadKeys(ref);
    ApiKeysState loaded = co_await loading;
    // Locked again because the notifier may have gone during the load. No lock is held across the
    // wait, which would keep it alive.
    if (const auto notifier = self.lock()) notifier->setState(KeysValue::data(std::move(loaded)));
  }(self, std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled load sets no error state, since it says nothing about the keys.
  if (!failure || platform::isCancellation(failure)) co_return;
  // loadKeys has already logged and recorded this failure, so it is only put into the state.
  if (const auto notifier = self.lock()) notifier->setState(KeysValue::error({failure, {}}));
}

Future<ApiKeyCreateResponse> ApiKeysNotifier::createApiKey(std::string name, std::vector<std::string> scopes,
                                                           DateTime expiresAt) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(scopes), expiresAt);
}

Future<ApiKeyCreateResponse> ApiKeysNotifier::creating(Self self, platform::Ref ref, std::string name,
                                                       std::vector<std::string> scopes, DateTime expiresAt) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readKeysClient(ref);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<ApiKeyCreateResponse> posting = ApiKeysApi(client).createApiKey(std::move(name), std::move(scopes), expiresAt);
  ApiKeyCreateResponse created = co_await posting;
  // The key exists at the backend by now, so the caller gets the response even when no list is
  // held to add it to.
  const auto notifier = self.lock();
  if (const ApiKeysState* held = heldKeys(notifier)) {
    // Only the view goes into the list; the full text stays in the response. A list [A, B] becomes
    // [new, A, B], built as a new vector because the held one is const.
    std::vector<std::shared_ptr<ApiKeyView>> keys{std::make_shared<ApiKeyView>(created.apiKey)};
    keys.insert(keys.end(), held->keys.begin(), held->keys.end());
    notifier->setState(KeysValue::data(held->copyWith(std::move(keys))));
  }
  co_return created;
}

Future<void> ApiKeysNotifier::revokeApiKey(ApiKeyView key) { return revoking(weak_from_this(), ref(), key.keyId); }

Future<void> ApiKeysNotifier::revoking(Self self, platform::Ref ref, std::string keyId) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readKeysClient(ref);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<void> deleting = ApiKeysApi(client).revokeApiKey(keyId);
  co_await deleting;
  // This lock must outlive held, which points into the notifier's state.
  const auto notifier = self.lock();
  const ApiKeysState* held = heldKeys(notifier);
  if (!held) co_return;
  std::vector<std::shared_ptr<ApiKeyView>> keys;
  keys.reserve(held->keys.size());
  // The entries are shared pointers that an earlier state may hold too, so the revoked key is
  // copied and the copy changed. Revoking B in [A, B, C] gives [A, new B, C] with A and C shared
  // and the order kept. An id that is not in the list leaves its entries as they were.
  for (const std::shared_ptr<ApiKeyView>& entry : held->keys) {
    if (entry->keyId != keyId) {
      keys.push_back(entry);
      continue;
    }
    auto revoked = std::make_shared<ApiKeyView>(*entry);
    revoked->status = ApiKeyStatus::revoked;
    keys.push_back(std::move(revoked));
  }
  notifier->setState(KeysValue::data(held->copyWith(std::move(keys))));
}

std::string apiKeyScopeLabel(std::string_view value) {
  for (const ApiKeyScopeOption& option : kApiKeyScopes) {
    if (option.value == value) return std::string(option.label);
  }
  return std::string(value);
}

std::optional<std::string> apiKeyFormProblem(std::string_view name, const std::vector<std::string>& scopes) {
  // The name is checked first, so an empty form reports the name and not the scopes. A name of
  // nothing but spaces counts as empty.
  if (trimUnicodeSpace(name).empty()) return "Please enter a name for this key.";
  if (scopes.empty()) return "Please select at least one scope.";
  return std::nullopt;
}

ApiKeyExpiryChoice apiKeyExpiryChoice(const DateTime& now) {
  // One day of 24 hours in microseconds: 86,400 seconds times 1,000,000.
  constexpr std::int64_t kDay = 86'400'000'000;
  // Moves on by whole 24-hour days, then cuts the result to the start of its local day. From 10
  // March 15:30 with no clock change, 1 day gives 11 March 15:30 and so 11 March 00:00. Where the
  // local fields cannot be had, the uncut moment is used.
  const auto midnightOf = [&now](std::int64_t days) {
    const DateTime then = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + days * kDay, false);
    const std::optional<LocalDateTimeFields> fields = localDateTimeFields(then);
    return fields ? DateTime::local(fields->year, fields->month, fields->day) : then;
  };
  // The initial expiry keeps the time of day and the UTC flag of now; the two bounds are local
  // midnights. From 1 June 15:30, again with no clock change, it is 30 August 15:30, well between
  // 2 June and the last day.
  return ApiKeyExpiryChoice{
      .initial = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 90 * kDay, now.isUtc()),
      .firstDay = midnightOf(1),
      .lastDay = midnightOf(365)};
}

std::string apiKeyRevokeQuestion(const ApiKeyView& key) {
  return "Key \"" + key.name + "\" (" + key.prefix + "\u2026) will be permanently revoked and can no longer be used.";
}

const platform::AsyncNotifierProvider<ApiKeysNotifier> apiKeysProvider =
    platform::AsyncNotifierProvider<ApiKeysNotifier>("apiKeysProvider").autoDispose();

}  // namespace tessarel
