/*
 * Builds the wording the e-mail settings show and checks the SMTP form, as plain functions that
 * keep no state between calls. Tab lookups share one constant table, which both values() and
 * fromSlug() read. The claim and rename messages take a caught exception through a chain of tests
 * from the most specific to the most general, so the order of those tests decides what the user
 * reads. The exception must be a real one: the helpers rethrow it to learn its type, and
 * rethrowing a null pointer is undefined.
 */
#include "shared/src/mailbox/state/email_settings_rules.h"

#include "shared/src/api/write_outcome.h"

#include <array>
#include <cstdio>

#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/mailbox/state/mailbox_error_text.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The order here is the order values() hands out. A new tab has to be added here as well as in
// label() and slug(); if it were missing here, fromSlug() would answer mailboxes for its slug.
constexpr std::array<EmailSettingsTab, 3> kTabs = {EmailSettingsTab::mailboxes, EmailSettingsTab::sendFrom,
                                                   EmailSettingsTab::blockedSenders};

// An exception_ptr can't be inspected directly, so the error is thrown again and sorted by the
// catch clauses; the last one keeps other types from escaping.
bool isValidationError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ValidationError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A 409 whose body says the name is in use.
bool isTakenConflict(const std::exception_ptr& error) {
  if (!hasApiErrorCode(error, "HTTP_409")) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    // get_if yields null when the details hold something other than text, and the answer is then
    // false. The search is case-sensitive and matches the phrase anywhere in the body.
    const std::string* body = std::get_if<std::string>(&apiError.details());
    return body && body->find("already taken") != std::string::npos;
  } catch (...) {
    return false;
  }
}

std::string reasonOr(const std::exception_ptr& error, std::string fallback) {
  return mailboxErrorReason(error).value_or(std::move(fallback));
}

constexpr const char* kTakenText = "That address is already taken. Try another.";

}  // namespace

std::span<const EmailSettingsTab> EmailSettingsTab::values() { return kTabs; }

// Compares with slugs, not labels: " Blocked " becomes "blocked" and gives blockedSenders.
EmailSettingsTab EmailSettingsTab::fromSlug(std::optional<std::string_view> value) {
  if (!value) return mailboxes;
  const std::string wanted = lowerCaseAscii(trimText(*value));
  for (const EmailSettingsTab tab : kTabs) {
    if (tab.slug() == wanted) return tab;
  }
  return mailboxes;
}

std::string_view EmailSettingsTab::label() const {
  switch (value_) {
    case sendFrom:
      return "Send from";
    case blockedSenders:
      return "Blocked senders";
    case mailboxes:
      break;
  }
  return "Mailboxes";
}

// These strings are what fromSlug() recognises, and the one for mailboxes is "general". A route
// holding a slug that has since been changed would open mailboxes.
std::string_view EmailSettingsTab::slug() const {
  switch (value_) {
    case sendFrom:
      return "send-from";
    case blockedSenders:
      return "blocked";
    case mailboxes:
      break;
  }
  return "general";
}

// The reason counts only when the address is not available.
std::string emailAliasAvailabilityText(bool available, const std::string& reason) {
  if (available) return "Available";
  if (reason == "taken") return "Taken";
  return reason.empty() ? "Not available" : reason;
}

std::string emailAliasClaimLabel(bool isCompany, EmailAliasTarget target) {
  return std::string(isCompany ? "Company " : "Personal ") + lowerCaseAscii(target.label());
}

std::string emailAliasClaimErrorText(const std::exception_ptr& error, EmailAliasTarget target) {
  if (std::optional<std::string> outcome = writeOutcomeText(error)) return *outcome;
  // Has to come before the plain 409 test: a taken name carries HTTP_409 too and would otherwise
  // be reported as a purpose already in use.
  if (isTakenConflict(error)) return kTakenText;
  if (hasApiErrorCode(error, "HTTP_409"))
    return reasonOr(error, "You already have a " + lowerCaseAscii(target.label()) + " mailbox.");
  if (isValidationError(error)) return "Invalid: " + reasonOr(error, "Invalid address.");
  return "Failed to claim address.";
}

// Unlike a claim, a rename has no text of its own for other 409s; one that is not a validation
// error either ends at the general message.
std::string emailAliasRenameErrorText(const std::exception_ptr& error) {
  if (std::optional<std::string> outcome = writeOutcomeText(error)) return *outcome;
  if (isTakenConflict(error)) return kTakenText;
  if (isValidationError(error)) return "Invalid: " + reasonOr(error, "Invalid address.");
  return "Failed to update address.";
}

std::string emailAliasLastUsedText(const std::optional<DateTime>& lastUsedAt) {
  if (!lastUsedAt) return "Never used";
  // A time that can't be turned into local fields reads the same as no time at all.
  const std::optional<LocalDateTimeFields> fields = localDateTimeFields(*lastUsedAt);
  if (!fields) return "Never used";
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", fields->year, fields->month, fields->day);
  return std::string("Last used ") + text.data();
}

std::string emailAliasAllTakenText(bool isCompany) {
  return std::string(isCompany ? "Your company has" : "You have") +
         " a mailbox for every purpose. Edit one to change its name.";
}

std::string blockedSendersErrorText(const std::exception_ptr& error) {
  return writeOutcomeText(error).value_or("Failed to update blocked senders.");
}

// Only exactly one takes the singular, so zero gives "0 senders unblocked."
std::string blockedSendersUnblockedText(std::size_t count) {
  return count == 1 ? "Sender unblocked." : std::to_string(count) + " senders unblocked.";
}

std::string_view sendingIdentityStatusLabel(SendingIdentityStatus status) {
  switch (status) {
    case SendingIdentityStatus::pending:
      return "Pending";
    case SendingIdentityStatus::active:
      return "Active";
    case SendingIdentityStatus::error:
      return "Needs reconnect";
    case SendingIdentityStatus::revoked:
      return "Revoked";
    case SendingIdentityStatus::unknown:
      break;
  }
  return "Unknown";
}

std::string sendingIdentityTestSentText(const std::string& from, const std::string& sentTo) {
  // Trimming only decides whether the address counts as blank; the sentence shows it as given.
  if (trimText(sentTo).empty()) return "Test message sent from " + from + ".";
  return "Test message sent from " + from + " to " + sentTo + ".";
}

std::string sendingIdentityDeleteText(const SendingIdentityView& identity) {
  std::string text = "You will no longer send from " + identity.fromAddress + ".";
  if (identity.isDefault)
    text += " Because it is your default send-from address, messages will go out from your Tessarel alias again.";
  return text;
}

// Checks no range: " 587 " gives 587, and "70000" gives 70000, which smtpFormProblem() then turns
// down.
std::optional<std::int64_t> smtpFormPort(std::string_view portText) { return parseDecimalInt(trimText(portText)); }

// Stops at the first problem, so the user sees one message at a time.
std::optional<std::string> smtpFormProblem(std::string_view fromAddress, std::string_view host,
                                           std::string_view portText, bool stored, std::string_view password) {
  if (trimText(fromAddress).empty()) return "Enter the from address.";
  const std::optional<std::int64_t> port = smtpFormPort(portText);
  // A port outside what TCP can address would only fail later, at the server, with a vaguer message.
  if (trimText(host).empty() || !port || *port < 1 || *port > 65535) return "Enter a valid host and port.";
  // The password is not trimmed, so spaces count as one. For a stored mailbox an empty field
  // passes.
  if (!stored && password.empty()) return "Enter the app password.";
  return std::nullopt;
}

}  // namespace tessarel
