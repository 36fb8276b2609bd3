/*
 * Checks how sending identities and SMTP presets are decoded. Kinds and statuses are matched
 * against exact upper-case names, and whatever does not match becomes unknown instead of failing.
 * Other fields fall back to a default or stay empty when absent, and a value of the wrong JSON
 * type throws JsonTypeError.
 */
#include "shared/src/mailbox/models/sending_identity_view.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(SendingIdentityViewTest, KindsAndStatusesReadExactly) {
  // The second row has the right words in lower case and gets unknown for both; the last has no
  // kind and gets unknown for that alone.
  const std::vector<std::pair<const char*, std::pair<SendingIdentityKind, SendingIdentityStatus>>> cases = {
      {R"({"kind": "SMTP", "status": "ACTIVE"})", {SendingIdentityKind::smtp, SendingIdentityStatus::active}},
      {R"({"kind": "smtp", "status": "active"})", {SendingIdentityKind::unknown, SendingIdentityStatus::unknown}},
      {R"({"kind": "OAUTH_GOOGLE", "status": "ERROR"})",
       {SendingIdentityKind::oauthGoogle, SendingIdentityStatus::error}},
      {R"({"kind": "OAUTH_MICROSOFT", "status": "REVOKED"})",
       {SendingIdentityKind::oauthMicrosoft, SendingIdentityStatus::revoked}},
      {R"({"status": "PENDING"})", {SendingIdentityKind::unknown, SendingIdentityStatus::pending}},
  };
  for (const auto& [text, expected] : cases) {
    const SendingIdentityView identity = SendingIdentityView::fromJson(Json::parse(text));
    EXPECT_EQ(identity.kind, expected.first) << text;
    EXPECT_EQ(identity.status, expected.second) << text;
  }
  // The text uses the enumerator's name, not the "OAUTH_GOOGLE" that is read from JSON.
  EXPECT_EQ(SendingIdentityKind(SendingIdentityKind::oauthGoogle).toString(), "SendingIdentityKind.oauthGoogle");
}

TEST(SendingIdentityViewTest, AnIdentityWithoutPortOrDefaultHasNeitherAndMistypedValuesFail) {
  // "soon" is text but no date, so lastVerifiedAt stays empty, while the number given for
  // createdAt below throws. The key smtpPassword does not make the decode fail.
  const SendingIdentityView identity = SendingIdentityView::fromJson(Json::parse(
      R"({"id": "sid-1", "fromAddress": "office@example.com", "lastVerifiedAt": "soon", "smtpPassword": "kept?"})"));
  EXPECT_EQ(identity.id, "sid-1");
  // The port is optional here, so a missing one can be told from 0; a preset's missing port reads
  // as 0.
  EXPECT_FALSE(identity.smtpPort);
  EXPECT_FALSE(identity.isDefault);
  EXPECT_FALSE(identity.lastVerifiedAt);
  EXPECT_TRUE(identity.copyWith(true).isDefault);
  EXPECT_EQ(identity.copyWith(true).fromAddress, "office@example.com");
  EXPECT_EQ(SendingIdentityView::fromJson(Json::parse(R"({"smtpPort": 587})")).smtpPort, 587);
  for (const char* refused :
       {R"({"smtpPort": "587"})", R"({"isDefault": "yes"})", R"({"createdAt": 1})", R"({"displayName": []})"}) {
    EXPECT_THROW((void)SendingIdentityView::fromJson(Json::parse(refused)), JsonTypeError) << refused;
  }
}

TEST(SendingIdentityViewTest, APresetDefaultsToImplicitTls) {
  const SmtpPreset preset =
      SmtpPreset::fromJson(Json::parse(R"({"provider": "Fastmail", "host": "smtp.fastmail.com"})"));
  EXPECT_EQ(preset.security, "ssl_tls");
  EXPECT_EQ(preset.port, 0);
  EXPECT_EQ(SmtpPreset::fromJson(Json::parse(R"({"security": "starttls", "port": 587})")).security, "starttls");
  // 587.0 is a whole number but is written as a floating-point value, and that is enough to refuse
  // it.
  EXPECT_THROW((void)SmtpPreset::fromJson(Json::parse(R"({"port": 587.0})")), JsonTypeError);
}

}  // namespace
}  // namespace tessarel
