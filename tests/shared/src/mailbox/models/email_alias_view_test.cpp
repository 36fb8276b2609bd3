#include "shared/src/mailbox/models/email_alias_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/mailbox/models/email_blocklist.h"

namespace tessarel {
namespace {

TEST(EmailAliasViewTest, StatusesAndTargetsReadExactlyWithTheirFallbacks) {
  const std::vector<std::pair<const char*, std::pair<EmailAliasStatus, EmailAliasTarget>>> cases = {
      {R"({"status": "active", "target": "supplier_invoice"})", {EmailAliasStatus::active, EmailAliasTarget::invoice}},
      {R"({"status": "ACTIVE", "target": "invoice"})", {EmailAliasStatus::unknown, EmailAliasTarget::enquiry}},
      {R"({"status": "revoked", "target": "general"})", {EmailAliasStatus::revoked, EmailAliasTarget::general}},
      {R"({"status": null, "target": "assessment"})", {EmailAliasStatus::unknown, EmailAliasTarget::enquiry}},
      {R"({})", {EmailAliasStatus::unknown, EmailAliasTarget::enquiry}},
  };
  for (const auto& [text, expected] : cases) {
    const EmailAliasView alias = EmailAliasView::fromJson(Json::parse(text));
    EXPECT_EQ(alias.status, expected.first) << text;
    EXPECT_EQ(alias.target, expected.second) << text;
  }
}

TEST(EmailAliasViewTest, AnAddressReadsItsFieldsAndRefusesMistypedOnes) {
  const EmailAliasView alias = EmailAliasView::fromJson(Json::parse(
      R"({"address": "enquiries@mail.example.com", "localPart": "enquiries", "label": "Enquiries",
          "blockedSenders": ["@spam.example", 4], "lastUsedAt": "not a date"})"));
  EXPECT_EQ(alias.address, "enquiries@mail.example.com");
  EXPECT_EQ(alias.ownerType, "USER");
  EXPECT_EQ(alias.blockedSenders, std::vector<std::string>{"@spam.example"});
  EXPECT_FALSE(alias.lastUsedAt);
  EXPECT_EQ(EmailAliasView::fromJson(Json::parse(R"({"lastUsedAt": "2025-01-02T03:04:05Z"})")).lastUsedAt,
            DateTime::utc(2025, 1, 2, 3, 4, 5));
  for (const char* refused : {R"({"label": 1})", R"({"lastUsedAt": 5})", R"({"status": true})"}) {
    EXPECT_THROW((void)EmailAliasView::fromJson(Json::parse(refused)), JsonTypeError) << refused;
  }
}

TEST(EmailAliasViewTest, TargetsCarryTheirWireValuesAndTexts) {
  std::string wires;
  for (const EmailAliasTarget target : EmailAliasTarget::values()) wires += std::string(target.target()) + " ";
  EXPECT_EQ(wires, "assessment supplier_invoice general ");
  const EmailAliasTarget invoice = EmailAliasTarget::invoice;
  EXPECT_EQ(invoice.label(), "Invoices");
  EXPECT_EQ(invoice.description(),
            "Attached invoices are read into a draft supplier invoice waiting in the accounts-payable inbox.");
  EXPECT_EQ(invoice.toString(), "EmailAliasTarget.invoice");
  EXPECT_EQ(EmailAliasStatus(EmailAliasStatus::revoked).toString(), "EmailAliasStatus.revoked");
}

TEST(EmailBlocklistTest, EveryEntryGetsItsMessageOrPasses) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"   ", "Enter an email address or a domain."},
      {"a b@example.com", "Spaces are not allowed."},
      {"a\xC2\xA0"
       "b.com",
       "Spaces are not allowed."},
      {"@", "Enter a domain like @example.com or a full email address."},
      {"@a@b.com", "Enter a domain like @example.com or a full email address."},
      {"@localhost", "A domain must contain a dot (e.g. @example.com)."},
      {"localhost", "A domain must contain a dot (e.g. example.com)."},
      {"a@b@c.com", "An email address can only contain one @."},
      {"jo@", "Enter a complete email address (jane@example.com)."},
      {"*.*", "A domain needs more than wildcards (e.g. example.com)."},
      {"@*.*", "A domain needs more than wildcards (e.g. @example.com)."},
      {"jo@localhost", "A domain must contain a dot (e.g. example.com)."},
      {"example.com", std::nullopt},
      {" @*.example.com ", std::nullopt},
      {"jo@example.com", std::nullopt},
  };
  for (const auto& [typed, message] : cases) EXPECT_EQ(EmailBlocklist::validateSenderEntry(typed), message) << typed;
}

TEST(EmailBlocklistTest, EntriesAreStoredTrimmedInLowerCaseWithADomainsAt) {
  EXPECT_EQ(EmailBlocklist::normalizeSenderEntry(" Example.COM "), "@example.com");
  EXPECT_EQ(EmailBlocklist::normalizeSenderEntry("  Jo@Example.com"), "jo@example.com");
  EXPECT_EQ(EmailBlocklist::normalizeSenderEntry("@*.Spam.example"), "@*.spam.example");
}

}  // namespace
}  // namespace tessarel
