#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/mailbox/api/sending_identities_api.h"

namespace tessarel {

// The company's sending identities, as one loaded list.
struct SendingIdentitiesState {
  // The state with another list; scope and canManage stay.
  [[nodiscard]] SendingIdentitiesState copyWith(std::vector<SendingIdentityView> identities) const;

  std::vector<SendingIdentityView> identities;  // in the server's order
  std::string scope = "user";
  bool canManage = true;  // the views' check; the backend authorises
};

// Loads the identities on first read. Each change is applied to the list after the server accepted it, and only
// while the provider holds a list (while the first load runs, or after it failed without one, only the server
// changes). Each call makes a SendingIdentitiesApi over the signed-in user's client, read from httpClientProvider.
// Operations are not serialised; failures other than the load's pass unchanged. Every change is published to the
// change hub (record_kinds::sendingIdentity). A create or an update whose answer was lost reads the list again
// (which then becomes the state) and answers what it found, else fails with a NotConfirmedError that says it did
// not land. Main loop only; after disposal an answer changes nothing.
class SendingIdentitiesNotifier : public platform::AsyncNotifier<SendingIdentitiesState>,
                                  public std::enable_shared_from_this<SendingIdentitiesNotifier> {
 public:
  // A failure is logged ("Failed to load sending identities: ..."), recorded under "sendingIdentitiesProvider" and
  // becomes the provider's error.
  [[nodiscard]] platform::Future<SendingIdentitiesState> build() override;
  // Loading, then the list again, or the error; never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // The new identity goes first in the list.
  [[nodiscard]] platform::Future<SendingIdentityView> createSmtpIdentity(std::string fromAddress, SmtpSettings settings,
                                                                         std::string password);
  // The answer replaces the entries of its id.
  [[nodiscard]] platform::Future<SendingIdentityView> updateIdentity(std::string id, SmtpSettings settings,
                                                                     std::optional<std::string> password);
  // Every entry of that id leaves the list.
  [[nodiscard]] platform::Future<void> deleteIdentity(std::string id);
  // The answer replaces the entries of its id.
  [[nodiscard]] platform::Future<SendingIdentityTestResult> testIdentity(std::string id);
  // The identity the server answers becomes the only default, whichever id was asked for.
  [[nodiscard]] platform::Future<SendingIdentityView> setDefaultIdentity(std::string id);
  // No identity stays the default: mail goes out from the inbound address.
  [[nodiscard]] platform::Future<void> clearDefaultIdentity();
  // Not kept in the state.
  [[nodiscard]] platform::Future<std::vector<SmtpPreset>> loadSmtpPresets();
  [[nodiscard]] platform::Future<SendingIdentityOAuthStart> startOAuth(std::string provider);

 private:
  using Self = std::weak_ptr<SendingIdentitiesNotifier>;
  using Identities = std::vector<SendingIdentityView>;

  [[nodiscard]] static platform::Future<SendingIdentitiesState> load(platform::Ref ref);
  // The list changed by `change` when the provider holds one.
  static void applyLocally(const Self& self, const std::function<Identities(Identities)>& change);
};

// Disposed when nothing watches: the next watcher loads again.
extern const platform::AsyncNotifierProvider<SendingIdentitiesNotifier> sendingIdentitiesProvider;

}  // namespace tessarel
