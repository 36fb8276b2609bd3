#include "platform/identity/cognito_types.h"

#include "platform/identity/cognito_error.h"
#include "platform/json/json_reader.h"

namespace tessarel::platform {

std::string encodeAuthSession(const AuthSession& session) {
  const Json object = {{"accessToken", session.accessToken},
                       {"idToken", session.idToken},
                       {"refreshToken", session.refreshToken},
                       {"expiresAt", session.expiresAtMillis}};
  return object.dump();
}

std::optional<AuthSession> decodeAuthSession(std::string_view text) {
  const Json object = parseJsonOrNone(text).value_or(Json());
  if (!object.is_object()) return std::nullopt;
  try {
    AuthSession session;
    session.accessToken = requireString(object, "accessToken");
    session.idToken = requireString(object, "idToken");
    session.refreshToken = requireString(object, "refreshToken");
    session.expiresAtMillis = static_cast<std::int64_t>(readDouble(object, "expiresAt").value_or(0));
    return session;
  } catch (const JsonTypeError&) {
    return std::nullopt;
  }
}

std::string_view authEventName(AuthEvent event) {
  switch (event) {
    case AuthEvent::signedIn:
      return "SIGNED_IN";
    case AuthEvent::signedOut:
      return "SIGNED_OUT";
    case AuthEvent::sessionExpired:
      return "SESSION_EXPIRED";
  }
  return "";
}

std::string_view hostedProviderName(HostedProvider provider) {
  switch (provider) {
    case HostedProvider::google:
      return "Google";
    case HostedProvider::apple:
      return "SignInWithApple";
  }
  return "";
}

}  // namespace tessarel::platform
