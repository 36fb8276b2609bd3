#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/api/api_key_view.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel {

// The signed-in user's personal API keys, in the backend's order. Holds key views only: the complete text of a new
// key is handed to the caller of createApiKey and kept nowhere here.
struct ApiKeysState {
  [[nodiscard]] ApiKeysState copyWith(std::vector<std::shared_ptr<ApiKeyView>> nextKeys) const {
    return ApiKeysState{std::move(nextKeys)};
  }

  std::vector<std::shared_ptr<ApiKeyView>> keys;
};

// Each call reads the current HTTP client. A failed load is logged and recorded with the central error handler as
// "apiKeysProvider", then raised. Main loop only; calls that finish after disposal change no state.
class ApiKeysNotifier : public platform::AsyncNotifier<ApiKeysState>,
                        public std::enable_shared_from_this<ApiKeysNotifier> {
 public:
  [[nodiscard]] platform::Future<ApiKeysState> build() override;
  // Loading over the last list, then the list or the error at once (no retries). Never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // The new key's view goes first in a list held at the time; failures pass to the caller.
  [[nodiscard]] platform::Future<ApiKeyCreateResponse> createApiKey(std::string name, std::vector<std::string> scopes,
                                                                    DateTime expiresAt);
  // Marks the key revoked in a list held at the time, without a reload; failures pass to the caller.
  [[nodiscard]] platform::Future<void> revokeApiKey(ApiKeyView key);

 private:
  using Self = std::weak_ptr<ApiKeysNotifier>;

  [[nodiscard]] static platform::Future<ApiKeysState> loadKeys(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<ApiKeyCreateResponse> creating(Self self, platform::Ref ref, std::string name,
                                                                       std::vector<std::string> scopes,
                                                                       DateTime expiresAt);
  [[nodiscard]] static platform::Future<void> revoking(Self self, platform::Ref ref, std::string keyId);
};

// Disposed when unwatched, so a security tab shown again loads the list again.
extern const platform::AsyncNotifierProvider<ApiKeysNotifier> apiKeysProvider;

// The scopes a new key may get, in the order the form offers them.
struct ApiKeyScopeOption {
  std::string_view value;
  std::string_view label;
  std::string_view description;
};
inline constexpr std::array<ApiKeyScopeOption, 2> kApiKeyScopes{{
    {"api:full", "API: Full Access",
     "Lets the key do everything you can do in the app, just like being signed in. Only share it with tools you "
     "trust."},
    {"worker:enroll", "Worker: Enroll",
     "A limited key that can only connect a new worker device to your account \u2014 it can't access anything else."},
}};
// The offered scope's label; any other value as it is.
[[nodiscard]] std::string apiKeyScopeLabel(std::string_view value);

// The generate form's first failing check on the name (trimmed) and the ticked scopes, or none.
[[nodiscard]] std::optional<std::string> apiKeyFormProblem(std::string_view name,
                                                           const std::vector<std::string>& scopes);

// The expiry a new key starts with (90 days from `now`) and the days it may take: from tomorrow to the day 365 days
// from now, each as its local midnight.
struct ApiKeyExpiryChoice {
  DateTime initial;
  DateTime firstDay;
  DateTime lastDay;
};
[[nodiscard]] ApiKeyExpiryChoice apiKeyExpiryChoice(const DateTime& now);

// `Key "<name>" (<prefix>…) will be permanently revoked and can no longer be used.`
[[nodiscard]] std::string apiKeyRevokeQuestion(const ApiKeyView& key);

}  // namespace tessarel
