#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/sending_identity_view.h"

namespace tessarel {

class HttpClientWrapper;

// The company's sending identities as the list call answers them.
struct SendingIdentityList {
  bool canManage = true;  // decided by the server; the views only hide controls
  std::vector<SendingIdentityView> identities;
  std::string scope = "user";  // trimmed; kept, not interpreted
};

// What a test send answers.
struct SendingIdentityTestResult {
  SendingIdentityView identity;  // as the server now sees it
  std::string sentTo;            // trimmed
};

// Where a browser sign-in with a mail provider starts.
struct SendingIdentityOAuthStart {
  std::string authUrl;  // "" when the provider cannot be connected
  std::string state;
};

// The SMTP settings of an identity. The password is only ever sent, never logged or kept by this client.
struct SmtpSettings {
  std::string displayName;
  std::string host;
  std::int64_t port = 0;
  std::string security;  // "ssl_tls" or "starttls"
  std::string username;
};

// The client of "/go-api/email/sending-identities": ids and the provider in a path are written by the component
// rule of web clients (empty, "." and ".." refused with ArgumentError before anything is sent); every call has the
// client's default retries and 30 s limit unless stated (a POST or PATCH repeated only when it surely did no work).
// Every answer must be a JSON object, else JsonTypeError; one identity is the object under "sendingIdentity" when the
// answer has that key, else the answer itself. A 2xx body that refuses ("success": false, an "error") is a
// RefusedError; a create, an update or a test whose answer was lost a NotConfirmedError (write_outcome.h). The
// client's ApiErrors pass unchanged. Holds only its client. Main
// loop only.
class SendingIdentitiesApi {
 public:
  explicit SendingIdentitiesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // "sendingIdentities" (object entries only), "scope" ("user" when absent) and "canManage" (true when absent).
  [[nodiscard]] platform::Future<SendingIdentityList> listIdentities() const;
  // POST {"fromAddress", "displayName", "smtpHost", "smtpPort", "smtpUsername", "smtpSecurity", "smtpPassword"}.
  [[nodiscard]] platform::Future<SendingIdentityView> createSmtpIdentity(std::string fromAddress, SmtpSettings settings,
                                                                         std::string password) const;
  // PATCH ".../<id>" {"displayName", "smtpHost", "smtpPort", "smtpUsername", "smtpSecurity"[, "smtpPassword" only
  // when given]}; the from address never changes.
  [[nodiscard]] platform::Future<SendingIdentityView> updateIdentity(std::string id, SmtpSettings settings,
                                                                     std::optional<std::string> password) const;
  [[nodiscard]] platform::Future<void> deleteIdentity(std::string id) const;
  // POST ".../<id>/test" without a body: one attempt whatever the failure, 60 s.
  [[nodiscard]] platform::Future<SendingIdentityTestResult> testIdentity(std::string id) const;
  // PUT ".../default" {"identityId"}: the new default as the server names it.
  [[nodiscard]] platform::Future<SendingIdentityView> setDefaultIdentity(std::string id) const;
  // PUT ".../default" {"identityId": ""}; the answer is not read.
  [[nodiscard]] platform::Future<void> clearDefaultIdentity() const;
  // GET ".../smtp-presets": "presets" (object entries only), in the server's order.
  [[nodiscard]] platform::Future<std::vector<SmtpPreset>> smtpPresets() const;
  // POST ".../oauth/<provider>/start" without a body.
  [[nodiscard]] platform::Future<SendingIdentityOAuthStart> startOAuth(std::string provider) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
