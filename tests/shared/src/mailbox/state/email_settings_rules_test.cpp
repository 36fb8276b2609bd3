/*
 * Checks the plain functions behind the email settings screens: choosing a tab from a route value,
 * validating the SMTP form, and turning results and errors into the texts shown. They need no
 * backend or event loop, so most cases are rows of a table with the input and the expected text.
 * Where several labels belong together, they are joined into one string, so a single comparison
 * covers their wording and their order.
 */
#include "shared/src/mailbox/state/email_settings_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

TEST(EmailSettingsRulesTest, TheRouteValueChoosesTheTab) {
  // A missing, empty or unknown value leads to mailboxes instead of failing, so an old or mistyped
  // route still opens a tab. Known values match after trimming and without regard to case: "
  // Send-From " gives sendFrom.
  const struct {
    std::optional<std::string_view> value;
    EmailSettingsTab tab;
  } cases[] = {{std::nullopt, EmailSettingsTab::mailboxes}, {"general", EmailSettingsTab::mailboxes},
               {"mailboxes", EmailSettingsTab::mailboxes},  {"x", EmailSettingsTab::mailboxes},
               {"", EmailSettingsTab::mailboxes},           {"send-from", EmailSettingsTab::sendFrom},
               {" Send-From ", EmailSettingsTab::sendFrom}, {"BLOCKED", EmailSettingsTab::blockedSenders}};
  for (const auto& [value, tab] : cases) {
    EXPECT_EQ(EmailSettingsTab::fromSlug(value), tab) << value.value_or("(none)");
  }
  std::string labels;
  for (const EmailSettingsTab tab : EmailSettingsTab::values()) labels += std::string(tab.label()) + "|";
  EXPECT_EQ(labels, "Mailboxes|Send from|Blocked senders|");
}

TEST(EmailSettingsRulesTest, TheSmtpFormIsCheckedInOrderWithAPortThatTcpCanAddress) {
  // Earlier problems hide later ones. The first row is blank throughout and reports the from
  // address alone; the second lacks both host and password and reports the host.
  const struct {
    const char* from;
    const char* host;
    // Text, as typed. The range is 1 to 65535 after trimming: "65536" is one too many, "465a" must
    // not be read as 465, and the twenty-digit row must be refused rather than wrap round. " 65535
    // " passes, which is why its row reaches the password check.
    const char* port;
    // True when a password is already kept for the identity. A blank password is then accepted, as
    // in the "587" row, while the same blank with false asks for one.
    bool stored;
    const char* password;
    std::optional<std::string> problem;
  } cases[] = {
      {" ", "", "", false, "", "Enter the from address."},
      {"me@x.example", " ", "465", false, "", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", "0", false, "pw", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", "-1", false, "pw", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", "465a", false, "pw", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", "65536", false, "pw", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", "99999999999999999999", false, "pw", "Enter a valid host and port."},
      {"me@x.example", "smtp.x.example", " 65535 ", false, "", "Enter the app password."},
      {"me@x.example", "smtp.x.example", "1", false, "pw", std::nullopt},
      {"me@x.example", "smtp.x.example", "587", true, "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(smtpFormProblem(c.from, c.host, c.port, c.stored, c.password), c.problem) << c.port;
  }
  EXPECT_EQ(smtpFormPort(" 587 "), 587);
}

// A template because make_exception_ptr stores a copy of its argument's static type: taking an
// ApiError reference here would cut a ValidationError down to its base and lose the type the texts
// depend on.
template <class Error>
std::exception_ptr failure(const Error& error) {
  return std::make_exception_ptr(error);
}

TEST(EmailSettingsRulesTest, RefusedClaimsAndRenamesSayWhy) {
  const auto conflict = [](const std::string& body) { return failure(ApiError("HTTP error 409", "HTTP_409", body)); };
  const auto invalid = failure(ValidationError("Invalid request", "VALIDATION_ERROR", R"({"error": "too short"})"));
  const auto bare = failure(ValidationError("Invalid request", "VALIDATION_ERROR", "{}"));
  const auto server = failure(ServerError("Server error", 500));
  // Each error is given to both functions. They agree on a taken name and on invalid input but
  // part on other conflicts: a claim shows the server's reason, or names the purpose when there is
  // none, while a rename falls back to its general text.
  const struct {
    std::exception_ptr error;
    const char* claim;
    const char* rename;
  } cases[] = {
      {conflict(R"({"error": "sales is already taken"})"), "That address is already taken. Try another.",
       "That address is already taken. Try another."},
      {conflict(R"({"error": "One invoice mailbox each"})"), "One invoice mailbox each", "Failed to update address."},
      {conflict("{}"), "You already have a invoices mailbox.", "Failed to update address."},
      {invalid, "Invalid: too short", "Invalid: too short"},
      {bare, "Invalid: Invalid address.", "Invalid: Invalid address."},
      {server, "Failed to claim address.", "Failed to update address."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(emailAliasClaimErrorText(c.error, EmailAliasTarget::invoice), c.claim);
    EXPECT_EQ(emailAliasRenameErrorText(c.error), c.rename);
  }
  // The same bare conflict with another purpose, which shows that the word before "mailbox" comes
  // from the target: "invoices" above, "general" here.
  EXPECT_EQ(emailAliasClaimErrorText(conflict("{}"), EmailAliasTarget::general), "You already have a general mailbox.");
}

TEST(EmailSettingsRulesTest, TheCardsTexts) {
  // The reason counts only when the name is not available. Below, "taken" has a text of its own,
  // an unfamiliar reason is shown as it came, and an empty one gives a general text.
  EXPECT_EQ(emailAliasAvailabilityText(true, "taken"), "Available");
  EXPECT_EQ(emailAliasAvailabilityText(false, "taken"), "Taken");
  EXPECT_EQ(emailAliasAvailabilityText(false, "reserved"), "reserved");
  EXPECT_EQ(emailAliasAvailabilityText(false, ""), "Not available");
  EXPECT_EQ(emailAliasClaimLabel(true, EmailAliasTarget::general), "Company general");
  EXPECT_EQ(emailAliasClaimLabel(false, EmailAliasTarget::invoice), "Personal invoices");
  EXPECT_EQ(emailAliasLastUsedText(DateTime::local(2024, 3, 5, 12)), "Last used 2024-03-05");
  EXPECT_EQ(emailAliasLastUsedText(std::nullopt), "Never used");
  EXPECT_EQ(emailAliasAllTakenText(true), "Your company has a mailbox for every purpose. Edit one to change its name.");
  EXPECT_EQ(emailAliasAllTakenText(false), "You have a mailbox for every purpose. Edit one to change its name.");
  // One entry has its own wording without a number; three use the counted form.
  EXPECT_EQ(blockedSendersUnblockedText(1), "Sender unblocked.");
  EXPECT_EQ(blockedSendersUnblockedText(3), "3 senders unblocked.");

  std::string labels;
  for (const SendingIdentityStatus status :
       {SendingIdentityStatus::pending, SendingIdentityStatus::active, SendingIdentityStatus::error,
        SendingIdentityStatus::revoked, SendingIdentityStatus::unknown}) {
    labels += std::string(sendingIdentityStatusLabel(status)) + "|";
  }
  EXPECT_EQ(labels, "Pending|Active|Needs reconnect|Revoked|Unknown|");
  EXPECT_EQ(sendingIdentityTestSentText("a", "b"), "Test message sent from a to b.");
  // A blank recipient drops the whole "to" part, so the sentence never ends in "to .".
  EXPECT_EQ(sendingIdentityTestSentText("a", " "), "Test message sent from a.");
  SendingIdentityView identity{.fromAddress = "me@x.example"};
  EXPECT_EQ(sendingIdentityDeleteText(identity), "You will no longer send from me@x.example.");
  // The same identity, now the default: the first sentence stays and the warning about the
  // fallback address is added.
  identity.isDefault = true;
  EXPECT_EQ(sendingIdentityDeleteText(identity),
            "You will no longer send from me@x.example. Because it is your default send-from address, messages will "
            "go out from your Tessarel alias again.");
}

}  // namespace
}  // namespace tessarel
