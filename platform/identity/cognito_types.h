#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::platform {

// The tokens of a signed-in user. The access and id tokens expire together; the refresh token lasts longer.
struct AuthSession {
  std::string accessToken;
  std::string idToken;
  std::string refreshToken;
  std::int64_t expiresAtMillis = 0;  // wall time (Clock::wallMillis) when the access and id tokens expire
};

// The stored form of a session; decode gives none for anything unreadable.
[[nodiscard]] std::string encodeAuthSession(const AuthSession& session);
[[nodiscard]] std::optional<AuthSession> decodeAuthSession(std::string_view text);

enum class AuthEvent {
  signedIn,
  signedOut,
  sessionExpired,  // the refresh token was refused: the user has to sign in again
};

// "SIGNED_IN", "SIGNED_OUT", "SESSION_EXPIRED".
[[nodiscard]] std::string_view authEventName(AuthEvent event);

// The social providers of the hosted sign-in.
enum class HostedProvider { google, apple };

// The hosted sign-in's identity_provider value ("Google", "SignInWithApple").
[[nodiscard]] std::string_view hostedProviderName(HostedProvider provider);

struct SignUpRequest {
  std::string username;
  std::string password;
  std::map<std::string, std::string> attributes;        // standard attributes: "email", "given_name", ...
  std::map<std::string, std::string> customAttributes;  // sent as "custom:<name>"
};

// Where a confirmation or reset code went. Fields the service leaves out are empty.
struct CodeDeliveryDetails {
  std::string destination;  // masked by the service, e.g. "a***@e***"
  std::string deliveryMedium;
  std::string attributeName;
};

struct SignUpResult {
  bool userConfirmed = false;
  std::string userSub;
  std::optional<CodeDeliveryDetails> codeDelivery;
};

struct CognitoUser {
  std::string username;
  std::map<std::string, std::string> attributes;
};

// Temporary AWS credentials from the identity pool. Named apart from the storage client's AwsCredentials, which
// both meet in one program.
struct IdentityPoolCredentials {
  std::string identityId;
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;
  std::int64_t expiresAtMillis = 0;  // wall time
};

}  // namespace tessarel::platform
