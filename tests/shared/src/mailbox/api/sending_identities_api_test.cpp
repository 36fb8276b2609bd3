#include "shared/src/mailbox/api/sending_identities_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

class SendingIdentitiesApiTest : public test::ApiSecrecyTest {};

const SmtpSettings kSettings{
    .displayName = "Office", .host = "smtp.example.com", .port = 465, .security = "ssl_tls", .username = "office"};

Future<std::string> identityText(Future<SendingIdentityView> call) {
  return described(std::move(call), [](const SendingIdentityView& identity) {
    return identity.id + (identity.isDefault ? " default" : "");
  });
}

TEST_F(SendingIdentitiesApiTest, EachCallSendsItsRequestAndReadsItsAnswer) {
  runCases({
      {"a list with its defaults", "GET", "/go-api/email/sending-identities", "", "",
       reply(200, R"({"sendingIdentities": [{"id": "sid-1"}, 7]})"),
       [](ClientPtr c) {
         return described(SendingIdentitiesApi(c).listIdentities(), [](const SendingIdentityList& list) {
           return std::to_string(list.identities.size()) + " " + list.scope + (list.canManage ? " manage" : "");
         });
       },
       "1 user manage"},
      {"a new SMTP identity sends all seven keys", "POST", "/go-api/email/sending-identities", "",
       R"({"fromAddress":"office@example.com","displayName":"Office","smtpHost":"smtp.example.com","smtpPort":465,)"
       R"("smtpUsername":"office","smtpSecurity":"ssl_tls","smtpPassword":"pw-1"})",
       reply(200, R"({"sendingIdentity": {"id": "sid-2"}})"),
       [](ClientPtr c) {
         return identityText(SendingIdentitiesApi(c).createSmtpIdentity("office@example.com", kSettings, "pw-1"));
       },
       "sid-2"},
      {"an update without password has no password key", "PATCH", "/go-api/email/sending-identities/sid-2", "",
       R"({"displayName":"Office","smtpHost":"smtp.example.com","smtpPort":465,"smtpUsername":"office",)"
       R"("smtpSecurity":"ssl_tls"})",
       reply(200, R"({"id": "sid-2"})"),
       [](ClientPtr c) {
         return identityText(SendingIdentitiesApi(c).updateIdentity("sid-2", kSettings, std::nullopt));
       },
       "sid-2"},
      {"an update with password", "PATCH", "/go-api/email/sending-identities/sid-2", "",
       R"({"displayName":"Office","smtpHost":"smtp.example.com","smtpPort":465,"smtpUsername":"office",)"
       R"("smtpSecurity":"ssl_tls","smtpPassword":"pw-2"})",
       reply(200, R"({"id": "sid-2"})"),
       [](ClientPtr c) {
         return identityText(SendingIdentitiesApi(c).updateIdentity("sid-2", kSettings, std::string("pw-2")));
       },
       "sid-2"},
      {"a delete", "DELETE", "/go-api/email/sending-identities/sid-2", "", "", reply(204, ""),
       [](ClientPtr c) { return done(SendingIdentitiesApi(c).deleteIdentity("sid-2")); }, "done"},
      {"a test answer trimmed", "POST", "/go-api/email/sending-identities/sid-2/test", "", "",
       reply(200, R"({"sendingIdentity": {"id": "sid-2", "status": "ACTIVE"}, "sentTo": " me@example.com "})"),
       [](ClientPtr c) {
         return described(SendingIdentitiesApi(c).testIdentity("sid-2"),
                          [](const SendingIdentityTestResult& r) { return r.identity.id + " [" + r.sentTo + "]"; });
       },
       "sid-2 [me@example.com]"},
      {"a test is one attempt", "POST", "/go-api/email/sending-identities/sid-2/test", "", "", reply(503, "{}"),
       [](ClientPtr c) {
         return described(SendingIdentitiesApi(c).testIdentity("sid-2"),
                          [](const SendingIdentityTestResult& r) { return r.sentTo; });
       },
       "ServerError SERVER_ERROR"},
      {"the default as the server names it", "PUT", "/go-api/email/sending-identities/default", "",
       R"({"identityId":"sid-2"})", reply(200, R"({"id": "sid-3", "isDefault": true})"),
       [](ClientPtr c) { return identityText(SendingIdentitiesApi(c).setDefaultIdentity("sid-2")); }, "sid-3 default"},
      {"clearing the default", "PUT", "/go-api/email/sending-identities/default", "", R"({"identityId":""})",
       reply(200, "not read"), [](ClientPtr c) { return done(SendingIdentitiesApi(c).clearDefaultIdentity()); },
       "done"},
      {"presets in order", "GET", "/go-api/email/sending-identities/smtp-presets", "", "",
       reply(200, R"({"presets": [{"provider": "B"}, null, {"provider": "A"}]})"),
       [](ClientPtr c) {
         return described(SendingIdentitiesApi(c).smtpPresets(), [](const std::vector<SmtpPreset>& presets) {
           std::string text;
           for (const SmtpPreset& preset : presets) text += preset.provider;
           return text;
         });
       },
       "BA"},
      {"an OAuth start without a page", "POST", "/go-api/email/sending-identities/oauth/google/start", "", "",
       reply(200, R"({"state": "s1"})"),
       [](ClientPtr c) {
         return described(SendingIdentitiesApi(c).startOAuth("google"), [](const SendingIdentityOAuthStart& start) {
           return "[" + start.authUrl + "] " + start.state;
         });
       },
       "[] s1"},
  });
}

TEST_F(SendingIdentitiesApiTest, ATestWaitsSixtySecondsForItsOneAttempt) {
  backend_.on("POST", "/go-api/email/sending-identities/sid-2/test",
              [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "{}", .hold = test::FakeHold()}; });
  const platform::Clock::TimePoint start = clock_.now();
  // A test mail whose answer was lost may have gone: not confirmed, never failed.
  EXPECT_EQ(test::apiFailureOf(SendingIdentitiesApi(client_).testIdentity("sid-2"), std::chrono::seconds(200))->code(),
            "NOT_CONFIRMED");
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(60));
  EXPECT_EQ(backend_.requests().size(), 1u);
}

// A refused identity must not leave its password in a log line, a telemetry record or the error it fails with.
TEST_F(SendingIdentitiesApiTest, APasswordIsNeitherLoggedNorRelayedWhenTheServerRefusesIt) {
  backend_.on("POST", "/go-api/email/sending-identities",
              [](const FakeRequest&) { return reply(500, R"({"error": "SMTP login failed"})"); });
  const auto error = test::apiFailureOf(
      SendingIdentitiesApi(client_).createSmtpIdentity("office@example.com", kSettings, "hunter2-secret"));
  EXPECT_EQ(error->message().find("hunter2-secret"), std::string::npos);
  EXPECT_EQ(everythingLogged().find("hunter2-secret"), std::string::npos);
  EXPECT_NE(backend_.requests().front().body.find("hunter2-secret"), std::string::npos) << "it was sent";
}

}  // namespace
}  // namespace tessarel
