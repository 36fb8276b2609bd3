#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/email_alias_view.h"

namespace tessarel {

class HttpClientWrapper;

// The company's or user's inbound addresses as the list call answers them.
struct EmailAliasList {
  std::vector<EmailAliasView> aliases;  // in the server's order
  std::string domain;                   // trimmed
  std::string scope = "user";           // trimmed; "company" marks a company's addresses
  bool canManage = true;                // decided by the server; the views only hide controls
};

// Whether a local part can still be claimed.
struct EmailAliasAvailability {
  bool available = false;
  std::string reason;
};

// The client of "/go-api/email-aliases": every call with the client's default retries and 30 s limit (a POST or
// PATCH repeated only when it surely did no work); a local part in a path or query is written by the component
// rule of web clients (in a path, empty, "." and ".." are refused with ArgumentError before anything is sent).
// Every answer must be a JSON object, else JsonTypeError; the client's ApiErrors pass unchanged. Holds only its
// client. Main loop only.
class EmailAliasesApi {
 public:
  explicit EmailAliasesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // "aliases" (object entries only), "domain", "scope" ("user" when absent) and "canManage" (true when absent).
  [[nodiscard]] platform::Future<EmailAliasList> listAliases() const;
  // POST {"label", "target"[, "localPart" when not empty]}. The writes fail with a RefusedError when their 2xx body
  // refuses, and with a NotConfirmedError when their answer was lost (write_outcome.h).
  [[nodiscard]] platform::Future<EmailAliasView> createAlias(std::string label, std::string localPart,
                                                             EmailAliasTarget target) const;
  // PATCH ".../<current local part>" {["localPart"][, "blockedSenders" (the whole list)]}, each only when given.
  [[nodiscard]] platform::Future<EmailAliasView> updateAlias(
      std::string localPart, std::optional<std::vector<std::string>> blockedSenders = std::nullopt,
      std::optional<std::string> newLocalPart = std::nullopt) const;
  // GET ".../availability?localPart=<local part>".
  [[nodiscard]] platform::Future<EmailAliasAvailability> checkAvailability(std::string localPart) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
