#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How a sending identity reaches its mailbox. Read exactly: "SMTP", "OAUTH_GOOGLE", "OAUTH_MICROSOFT"; anything
// else ("smtp" included) and none are unknown. Never written.
class SendingIdentityKind {
 public:
  enum Value : std::uint8_t { smtp, oauthGoogle, oauthMicrosoft, unknown };

  constexpr SendingIdentityKind(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static SendingIdentityKind fromString(std::optional<std::string_view> text);
  // "SendingIdentityKind.smtp".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Where a sending identity stands: "PENDING" (stored, not tested), "ACTIVE", "ERROR" (its last check failed),
// "REVOKED" (disconnected), read exactly; anything else and none are unknown. Never written.
class SendingIdentityStatus {
 public:
  enum Value : std::uint8_t { pending, active, error, revoked, unknown };

  constexpr SendingIdentityStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static SendingIdentityStatus fromString(std::optional<std::string_view> text);
  // "SendingIdentityStatus.active".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One of the company's own mailboxes that mail can be sent from. It holds no password: an SMTP password is only
// ever sent, never read.
struct SendingIdentityView {
  // Texts, "smtpPort" (an integer) and "isDefault" strictly; the dates texts, none when they are no date. Throws
  // JsonTypeError for a mistyped value and makes no identity.
  [[nodiscard]] static SendingIdentityView fromJson(const Json& object);

  // The identity with another default flag.
  [[nodiscard]] SendingIdentityView copyWith(bool isDefault) const;

  std::string id;
  SendingIdentityKind kind = SendingIdentityKind::unknown;
  std::string fromAddress;
  SendingIdentityStatus status = SendingIdentityStatus::unknown;
  std::string displayName;
  std::string lastError;
  std::optional<DateTime> lastVerifiedAt;
  std::string smtpHost;
  std::optional<std::int64_t> smtpPort;
  std::string smtpUsername;
  std::string smtpSecurity;  // "ssl_tls" or "starttls"
  std::string providerAccountId;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  bool isDefault = false;  // the company's default sender
};

// The server settings the backend suggests for a well-known mail provider.
struct SmtpPreset {
  // As SendingIdentityView::fromJson; "security" is "ssl_tls" when absent.
  [[nodiscard]] static SmtpPreset fromJson(const Json& object);

  std::string provider;  // shown in the provider list
  std::string host;
  std::int64_t port = 0;
  std::string security = "ssl_tls";
  std::string usernameHint;
  std::string passwordHint;
};

}  // namespace tessarel
