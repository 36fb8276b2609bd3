#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/sending_identity_view.h"

namespace tessarel {

// The e-mail settings' texts and checks, without the toolkit: the page's tabs, the address card's and the send-from
// card's messages and the SMTP form's check.

// The tabs of the e-mail settings page, in their order.
class EmailSettingsTab {
 public:
  enum Value : std::uint8_t { mailboxes, sendFrom, blockedSenders };
  constexpr EmailSettingsTab(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  [[nodiscard]] static std::span<const EmailSettingsTab> values();
  // The route's "tab" value, trimmed and lower-cased, against the slugs; none and anything else give mailboxes.
  [[nodiscard]] static EmailSettingsTab fromSlug(std::optional<std::string_view> value);
  [[nodiscard]] std::string_view label() const;  // "Send from"
  [[nodiscard]] std::string_view slug() const;   // "send-from"

 private:
  Value value_;
};

// The availability hint: "Available", "Taken" for the reason "taken", else the reason, or "Not available".
[[nodiscard]] std::string emailAliasAvailabilityText(bool available, const std::string& reason);
// "Company invoices" or "Personal invoices".
[[nodiscard]] std::string emailAliasClaimLabel(bool isCompany, EmailAliasTarget target);
// The toast of a refused claim, by the error's kind, code and the backend's reason; a refusal in a 2xx body or a
// lost answer says what writeOutcomeText says.
[[nodiscard]] std::string emailAliasClaimErrorText(const std::exception_ptr& error, EmailAliasTarget target);
// The toast of a refused change of address, the same way.
[[nodiscard]] std::string emailAliasRenameErrorText(const std::exception_ptr& error);
// The toast of a failed save of blocked senders: "Failed to update blocked senders.", or what writeOutcomeText says.
[[nodiscard]] std::string blockedSendersErrorText(const std::exception_ptr& error);
// "Never used", or "Last used 2024-03-05" in the local zone.
[[nodiscard]] std::string emailAliasLastUsedText(const std::optional<DateTime>& lastUsedAt);
// What a full form says instead: "Your company has a mailbox for every purpose. ..." or "You have ...".
[[nodiscard]] std::string emailAliasAllTakenText(bool isCompany);
// "Sender unblocked." for one, else "3 senders unblocked.".
[[nodiscard]] std::string blockedSendersUnblockedText(std::size_t count);

// "Pending", "Active", "Needs reconnect", "Revoked", "Unknown".
[[nodiscard]] std::string_view sendingIdentityStatusLabel(SendingIdentityStatus status);
// "Test message sent from a to b.", or without " to b" when the sent-to address is blank.
[[nodiscard]] std::string sendingIdentityTestSentText(const std::string& from, const std::string& sentTo);
// The delete confirmation's text; the default's tells where mail goes out from next.
[[nodiscard]] std::string sendingIdentityDeleteText(const SendingIdentityView& identity);

// The SMTP form's check, in order: the from address, the host and a port from 1 to 65535, the password when the
// mailbox is not stored yet. None when it passes. The port is the trimmed text read as a whole decimal number.
[[nodiscard]] std::optional<std::string> smtpFormProblem(std::string_view fromAddress, std::string_view host,
                                                         std::string_view portText, bool stored,
                                                         std::string_view password);
// The port the form holds, when its trimmed text is a whole decimal number that fits.
[[nodiscard]] std::optional<std::int64_t> smtpFormPort(std::string_view portText);

}  // namespace tessarel
