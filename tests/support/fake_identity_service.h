#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/credentials_provider.h"
#include "tests/support/fake_backend.h"

namespace tessarel::test {

// What the fake keeps about one user. The password itself is not kept: only its SRP verifier, as the real
// service does.
struct FakeIdentityUser {
  std::string username;
  std::string sub;  // also the USER_ID_FOR_SRP, so that a client mixing in the user name fails
  std::map<std::string, std::string> attributes;
  bool confirmed = true;
  std::string confirmationCode;  // the last sign-up code "sent"
  std::string resetCode;         // the last password-reset code "sent"
  // Listed under "cognito:groups" in the id tokens only, as a pool whose access tokens leave the groups out.
  std::vector<std::string> idTokenGroups;
};

// The user pool, identity pool and hosted sign-in on a FakeBackend, checking what the real service checks: SRP
// password proofs against a per-user verifier (and the TIMESTAMP's form and time), signed tokens (JWT, HS256 with a
// test key) and their expiry by Clock::current(), refresh tokens and their revocation, the app client id, PKCE
// (S256) and single-use codes of the hosted sign-in. Errors come as {"__type": "...#Name", "message": ...}.
//
// Routes: POST "/" for both JSON APIs (X-Amz-Target), GET "/oauth2/authorize", POST "/oauth2/token". The hosted
// sign-in's authorize step answers with a redirect to the given loopback redirect_uri at once, as a provider with
// a signed-in browser would.
class FakeIdentityService {
 public:
  static constexpr const char* kUserPoolId = "eu-central-1_FakePool";
  static constexpr const char* kClientId = "fake-app-client";
  static constexpr const char* kIdentityPoolId = "eu-central-1:00000000-0000-4000-8000-000000000001";

  explicit FakeIdentityService(FakeBackend& backend);
  ~FakeIdentityService();
  FakeIdentityService(const FakeIdentityService&) = delete;
  FakeIdentityService& operator=(const FakeIdentityService&) = delete;

  [[nodiscard]] const std::string& baseUrl() const;

  void addUser(const std::string& username, const std::string& password,
               std::map<std::string, std::string> attributes = {}, bool confirmed = true);
  [[nodiscard]] std::optional<FakeIdentityUser> user(const std::string& username) const;

  // The groups of the user's id tokens issued from now on.
  void setIdTokenGroups(const std::string& username, std::vector<std::string> groups);
  // Lifetime of access and id tokens issued from now on (default one hour).
  void setTokenLifetime(std::chrono::seconds lifetime);
  // Every refresh token issued so far stops working, and so do the access tokens that came with them.
  void revokeAllRefreshTokens();
  // The user a social provider signs in on the hosted page (created when first used).
  void setHostedUser(std::string username);

  // The user name behind an access token this service issued, while it is valid (signature, expiry, revocation).
  [[nodiscard]] std::optional<std::string> accessTokenUser(const std::string& accessToken);
  // Told of every set of AWS credentials the identity pool hands out, so that an object store can accept them.
  void onCredentialsIssued(std::function<void(const platform::AwsCredentials&)> listener);

  // The replies to a JSON API operation from now on wait for `hold`, which the test releases: the service has done
  // the work, and the client has not heard of it yet.
  void holdReplies(const std::string& operation, FakeHold hold);

  // Calls of a JSON API operation ("InitiateAuth", "GetId", ...), and of InitiateAuth with REFRESH_TOKEN_AUTH.
  [[nodiscard]] std::size_t callCount(const std::string& operation) const;
  [[nodiscard]] std::size_t refreshCount() const;
  // Every token, code and secret the fake has handed out, for tests that look for leaks.
  [[nodiscard]] std::vector<std::string> issuedSecrets() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarel::test
