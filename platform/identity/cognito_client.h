#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/identity/cognito_config.h"
#include "platform/identity/cognito_types.h"
#include "platform/identity/credential_store.h"
#include "platform/json/json_reader.h"

namespace tessarel::platform {

class IdentityTransport;

// Opens a URL in the system browser. The application passes its URL-launcher channel; tests pass a function that
// plays the browser's part.
using UrlLauncher = std::function<Future<void>(std::string url)>;

// The identity client of one environment: the user pool (SRP sign-in, refresh, sign-up, codes, attributes,
// password change, sign-out), the hosted sign-in through the system browser, and the identity pool's temporary
// AWS credentials. The session is kept in the CredentialStore under this pool and client, and its tokens go only
// to this configuration's endpoints.
//
// Main loop only. Held by shared_ptr: every operation keeps the client alive until it completes. No password,
// code or token is ever logged.
class CognitoClient : public std::enable_shared_from_this<CognitoClient> {
 public:
  // Throws std::invalid_argument for a configuration that CognitoConfig::validate refuses, or no store.
  [[nodiscard]] static std::shared_ptr<CognitoClient> create(CognitoConfig config,
                                                             std::shared_ptr<CredentialStore> store,
                                                             UrlLauncher launcher);
  ~CognitoClient();
  CognitoClient(const CognitoClient&) = delete;
  CognitoClient& operator=(const CognitoClient&) = delete;

  [[nodiscard]] const CognitoConfig& config() const { return config_; }

  // Changes only: SIGNED_IN after a sign-in, SIGNED_OUT after signOut, SESSION_EXPIRED when a refresh is refused.
  [[nodiscard]] Stream<AuthEvent> authEvents() const { return events_.stream(); }
  [[nodiscard]] bool isSignedIn() const { return session_.has_value(); }

  // Takes up the session stored for this pool and client, if any; true when there was one. Emits no event. An
  // unreadable stored value is removed.
  [[nodiscard]] Future<bool> restoreSession();

  // USER_SRP_AUTH, answering the PASSWORD_VERIFIER challenge. Fails with CognitoError as the service names it
  // (NotAuthorizedException "Incorrect username or password.", UserNotConfirmedException, ...). Cancelling `token`
  // while the challenge is on its way stops it with CancelledError, before the password proof is sent.
  [[nodiscard]] Future<AuthSession> signIn(std::string username, std::string password, CancellationToken token = {});

  // The hosted sign-in: an authorization-code flow with PKCE (S256) and a random state, opened through the
  // launcher and answered to a single-use listener on 127.0.0.1. Fails with HostedSignInError (wrong state,
  // refused, time-out), CancelledError, or CognitoError from the token exchange.
  [[nodiscard]] Future<AuthSession> signInWithProvider(HostedProvider provider, CancellationToken token = {});

  // A session whose tokens are valid now. Expired (or nearly expired) tokens are refreshed once with
  // REFRESH_TOKEN_AUTH, one refresh shared by all callers; `forceRefresh` refreshes tokens that are still valid too.
  // Fails with SignedOutError when there is no session or the refresh token is refused; the latter also forgets the
  // session and emits SESSION_EXPIRED.
  [[nodiscard]] Future<AuthSession> session(bool forceRefresh = false);

  // Forgets the session here and in the store, emits SIGNED_OUT, then tries to revoke the refresh token; a failed
  // revoke is not an error. Does nothing when signed out.
  [[nodiscard]] Future<void> signOut();

  // Ends this client's part once its environment is left: the session is dropped here only (the stored one stays
  // for the next client of this pool), so operations still running fail with SignedOutError and a refresh that
  // finishes later neither stores its session nor brings it back. Emits no event.
  void close();

  [[nodiscard]] Future<SignUpResult> signUp(SignUpRequest request);
  [[nodiscard]] Future<void> confirmSignUp(std::string username, std::string code);
  [[nodiscard]] Future<CodeDeliveryDetails> resendConfirmationCode(std::string username);
  [[nodiscard]] Future<CodeDeliveryDetails> forgotPassword(std::string username);
  [[nodiscard]] Future<void> confirmForgotPassword(std::string username, std::string code, std::string newPassword);

  // The signed-in user's name and attributes (GetUser). SignedOutError when signed out.
  [[nodiscard]] Future<CognitoUser> getUser();
  [[nodiscard]] Future<void> changePassword(std::string previousPassword, std::string proposedPassword);

  // Temporary credentials of the identity pool for the signed-in user (GetId once per session, then
  // GetCredentialsForIdentity), reused until shortly before they expire. CognitoError("NoIdentityPool") when the
  // environment has none.
  [[nodiscard]] Future<IdentityPoolCredentials> awsCredentials();

 private:
  CognitoClient(CognitoConfig config, std::shared_ptr<CredentialStore> store, UrlLauncher launcher);

  [[nodiscard]] CredentialKey storeKey() const;
  [[nodiscard]] Future<Json> userPool(std::string operation, Json request);
  [[nodiscard]] Future<Json> identityPool(std::string operation, Json request);
  [[nodiscard]] Future<AuthSession> adopt(AuthSession session);
  [[nodiscard]] Future<AuthSession> refresh(std::uint64_t generation, AuthSession current);
  [[nodiscard]] Future<void> store(AuthSession session);
  [[nodiscard]] Future<void> forget();

  CognitoConfig config_;
  std::shared_ptr<CredentialStore> store_;
  UrlLauncher launcher_;
  std::unique_ptr<IdentityTransport> transport_;
  StreamController<AuthEvent> events_{StreamKind::broadcast};
  std::optional<AuthSession> session_;
  // Bumped whenever the session is replaced or forgotten, so that a refresh finishing late does not bring an old
  // session back.
  std::uint64_t generation_ = 0;
  Future<AuthSession> refreshing_;
  std::optional<std::string> identityId_;
  std::optional<IdentityPoolCredentials> credentials_;
};

}  // namespace tessarel::platform
