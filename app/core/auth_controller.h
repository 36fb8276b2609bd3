#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/identity/cognito_types.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/user.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kSignedOutSkippingRetriesLog =
    "🚫 User is signed out (refresh token expired), skipping retries";

class HttpClientWrapper;

namespace platform {
class CognitoClient;
}

// The one holder of the signed-in session: turns the identity client's session into the backend's User, keeps the
// access token every REST call carries, reacts to the identity client's auth events, restores a stored session and
// signs out. Its state is the signed-in user (null for none): loading while a session's first record is fetched,
// an error (keeping the previous user) when a refresh failed.
//
// The identity client is the one of the current cloud-client instance (CloudClients::instance()), read at each call.
// Tokens are kept with the user pool and app client that issued them and handed out only while that pool and client
// are the effective environment's, so no token reaches another environment's backend (also while a backend switch
// runs). A sign-out, or a sign-in of another user, first ends the session of the user before in the container
// (ProviderContainer::endSession): everything but what lives for the application drops what it held of that user.
// One controller per root container; main loop only. Operations keep the
// controller alive until they finish; state changes after the container disposed it are dropped. No password, code
// or token is ever logged.
class AuthController : public platform::AsyncNotifier<std::shared_ptr<User>>,
                       public AuthControllerInterface,
                       public std::enable_shared_from_this<AuthController> {
 public:
  static constexpr int kTokenAttempts = 10;
  static constexpr std::chrono::milliseconds kTokenRetryStep{500};
  static constexpr const char* kAdminGroup = "tessarel_admin";

  AuthController();
  ~AuthController() override;

  // Signed out: no identity call.
  [[nodiscard]] platform::Future<std::shared_ptr<User>> build() override;

  [[nodiscard]] std::string firstName() const { return givenName_.value_or(""); }
  [[nodiscard]] std::string lastName() const { return familyName_.value_or(""); }
  // Both names joined and trimmed; empty when neither is known.
  [[nodiscard]] std::string name() const override;
  // The user the state carries, whether loading, loaded or failed.
  [[nodiscard]] std::shared_ptr<User> currentUser() const;
  [[nodiscard]] bool isAuthenticated() const { return currentUser() != nullptr; }
  // A user and a cached token that is not blank.
  [[nodiscard]] bool hasAuthenticatedApiSession() const;

  // The cached token while more than ten minutes are left on it (no identity call, no I/O); otherwise the identity
  // client's, asked up to ten times with waits of 0.5 s, 1 s, ... 5 s (27.5 s in all). `forceRefresh` skips the
  // cache and makes the first ask a forced refresh. The identity client's signed-out error passes through unchanged
  // and at once; every other failure becomes "Failed to get access token: " + the error.
  [[nodiscard]] platform::Future<std::string> getAccessToken(bool forceRefresh = false, bool quiet = false) override;

  // Takes up a stored session: loads (or creates) the backend user and records the restore. Never fails.
  [[nodiscard]] platform::Future<void> initializeFromSession();
  // (Re)subscribes to the current identity client's auth events; without a configured client there are none.
  void setupAuthListener();
  // Run (not awaited) after a sign-in event that ended with a loaded user.
  void setLoginTrackingCallback(std::function<void()> callback) { loginTrackingCallback_ = std::move(callback); }
  // Run by signOut; the push service's deregistration until replaced.
  void setSignOutCleanupCallback(std::function<platform::Future<void>()> callback) {
    signOutCleanupCallback_ = std::move(callback);
  }

  // The local clean-up after an identity sign-out: the logout activity, the clean-up callback, then no user. Never
  // fails. A second call while one runs shares it; one after it records nothing.
  [[nodiscard]] platform::Future<void> signOut();
  // DELETE "/go-api/account", then an identity sign-out. Fails with an ApiError (also the state's error).
  [[nodiscard]] platform::Future<void> deleteOwnAccount();
  // Fails with "Failed to change password: " + the identity service's error name, ": " and its message; the state is
  // not touched.
  [[nodiscard]] platform::Future<void> changePassword(std::string oldPassword, std::string newPassword);
  // PATCHes the user and reloads it. Fails with "User not logged in" without a user, else with an ApiError (also the
  // state's error).
  [[nodiscard]] platform::Future<void> updateProfile(ProfileUpdate update) override;
  // Whether the id or the access token lists the admin group under "cognito:groups". Never fails.
  [[nodiscard]] platform::Future<bool> isTessarelAdmin();

  // The identity client's error for a signed-out user, or one whose session the service no longer accepts.
  [[nodiscard]] static bool isSignedOutError(const std::exception_ptr& error);

 private:
  using Self = std::shared_ptr<AuthController>;

  // The identity client's session, taken up from the credential store first when the client has none.
  [[nodiscard]] static platform::Future<platform::AuthSession> fetchAuthSession(
      Self self, std::shared_ptr<platform::CognitoClient> identity, bool forceRefresh);
  [[nodiscard]] static platform::Future<bool> restoreStoredSession(std::shared_ptr<platform::CognitoClient> identity);
  [[nodiscard]] static platform::Future<std::string> fetchAccessToken(Self self, bool forceRefresh, bool quiet);
  [[nodiscard]] static platform::Future<void> restoreFromSession(Self self);
  [[nodiscard]] static platform::Future<void> refreshUserFromCognito(Self self);
  [[nodiscard]] static platform::Future<void> refreshUser(Self self);
  [[nodiscard]] static platform::Future<User> createUserFromAttributes(Self self,
                                                                       std::shared_ptr<HttpClientWrapper> client);
  [[nodiscard]] static platform::Future<std::shared_ptr<HttpClientWrapper>> bootstrapHttpClient(Self self);
  [[nodiscard]] static platform::Future<void> handleAuthEventAfter(Self self, platform::Future<void> previous,
                                                                   platform::AuthEvent event);
  [[nodiscard]] static platform::Future<void> handleAuthEvent(Self self, platform::AuthEvent event);
  [[nodiscard]] static platform::Future<std::string> refreshTokenForApiClients(Self self);
  [[nodiscard]] static platform::Future<void> runSignOut(Self self);
  [[nodiscard]] static platform::Future<void> trackLogoutActivity(Self self);
  [[nodiscard]] static platform::Future<void> runDeleteOwnAccount(Self self);
  [[nodiscard]] static platform::Future<void> runChangePassword(Self self, std::string oldPassword,
                                                                std::string newPassword);
  [[nodiscard]] static platform::Future<void> runUpdateProfile(Self self, ProfileUpdate update);
  [[nodiscard]] static platform::Future<bool> runIsTessarelAdmin(Self self);

  void release();
  void cacheToken(const std::string& accessToken, const platform::CognitoClient& issuer);
  void clearSession();
  void clearUserStateOnly();
  // The signed-in user from now on (null: none). Another user than the one signed in until now ends that user's
  // session in the container first; so does a sign-in after a sign-out (what was built while nobody was signed in).
  void publishUser(std::shared_ptr<User> user);
  void failWith(std::exception_ptr error);

  std::optional<std::string> cognitoId_;
  std::optional<std::string> email_;
  std::optional<std::string> givenName_;
  std::optional<std::string> familyName_;
  std::optional<std::string> cachedAccessToken_;
  std::optional<std::chrono::system_clock::time_point> cachedTokenExpiry_;
  // The user pool and app client that issued the cached token.
  std::optional<std::pair<std::string, std::string>> cachedTokenPool_;
  bool isRefreshingFromCognito_ = false;
  platform::Subscription authEventSubscription_;
  platform::Future<void> authEventChain_;
  std::function<void()> loginTrackingCallback_;
  std::function<platform::Future<void>()> signOutCleanupCallback_;
  std::shared_ptr<HttpClientWrapper> apiClient_;
  platform::Future<void> signingOut_;
  // The identity client whose stored session was taken up, and that restore.
  std::weak_ptr<platform::CognitoClient> restoredIdentity_;
  platform::Future<bool> restoring_;
};

// Kept for the life of its container; its disposal cancels the auth-event subscription and closes the account
// client.
extern const platform::AsyncNotifierProvider<AuthController> authControllerProvider;

}  // namespace tessarel
