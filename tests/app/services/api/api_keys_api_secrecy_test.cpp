// Whatever the backend answers, nothing these clients send or receive that is secret reaches a log line or a
// telemetry record: API keys, MCP secret values, public tokens, signed URLs' queries and bearer tokens.

#include <gtest/gtest.h>

#include <string>

#include "app/services/api/api_keys_api.h"
#include "app/services/api/mcp_servers_api.h"
#include "app/services/api/public_records_api.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::api_keys_api_secrecy_test {
namespace {

using namespace test::api_test_names;

const std::string kApiKey = "tk_live_9fQx7SECRETKEY";
const std::string kEnvSecret = "env-secret-Zq81";
const std::string kHeaderSecret = "header-secret-Wv42";
const std::string kPublicToken = "pubtok-Hk77";
const std::string kSignature = "X-Amz-Signature=sig0123SECRET";

class ApiKeysApiSecrecyTest : public test::ApiSecrecyTest {
 protected:
  ApiKeysApiSecrecyTest() {
    // The first token is refused once, so the refresh path runs too.
    client_ = std::make_shared<HttpClientWrapper>(
        [] { return Future<std::optional<std::string>>::ready(accessToken()); },
        [] { return Future<std::optional<std::string>>::ready(refreshedToken()); }, true);
  }

  static const std::string& accessToken() {
    static const std::string token = test::makeToken("rest3-access");
    return token;
  }
  static const std::string& refreshedToken() {
    static const std::string token = test::makeToken("rest3-refreshed");
    return token;
  }
};

TEST_F(ApiKeysApiSecrecyTest, NoSecretOfTheseCallsAppearsInAnyLogLineOrTelemetryRecord) {
  const std::string keyView = R"({"keyId":"k1","prefix":"tk_live","name":"CI","createdAt":"2025-01-01T00:00:00Z",)"
                              R"("expiresAt":"2026-01-01T00:00:00Z","status":"active"})";
  answer("POST", "/go-api/api-keys", 201, R"({"key":")" + kApiKey + R"(","apiKey":)" + keyView + "}");
  answer("GET", "/go-api/api-keys", 500, R"({"error":"boom )" + kApiKey + R"("})");
  answer("POST", "/go-api/account/mcp-servers", 422, R"({"code":"BAD","echo":")" + kEnvSecret + R"("})");
  answer("PUT", "/go-api/account/mcp-servers/m1", 200, "{}");
  answer("POST", "/go-api/account/mcp-servers/test", 200,
         R"({"success":false,"error":"rejected header )" + kHeaderSecret + R"("})");
  // The public call carries no bearer token, so nothing turns it away first.
  backend_.script("GET", "/go-api/public/records/" + kPublicToken,
                  {FakeResponse{.status = 200,
                                .body = R"({"id":"p1","audio":{"name":"a.m4a","signedUrl":"https://s3.example/a.m4a?)" +
                                        kSignature + R"("}})"}});

  const DateTime expiry = DateTime::utc(2026, 1, 1);
  const ApiKeyCreateResponse created =
      test::runUntilComplete(ApiKeysApi(client_).createApiKey("CI", {"api:full"}, expiry), std::chrono::seconds(10));
  EXPECT_EQ(created.key, kApiKey);
  (void)test::apiFailureOf(ApiKeysApi(client_).listApiKeys());

  CreateMcpServerRequest create{.name = "Web", .transport = "sse", .scope = "user"};
  create.url = "https://tools.example";
  create.secretEnv = McpSecretMap{{"TOKEN", kEnvSecret}};
  create.secretHeaders = McpSecretMap{{"Authorization", kHeaderSecret}};
  (void)test::apiFailureOf(McpServersApi(client_).createMcpServer(create));

  UpdateMcpServerRequest update{.name = "Web", .transport = "sse", .url = "https://tools.example"};
  update.secretEnv = McpSecretMap{{"TOKEN", kEnvSecret}};
  update.secretHeaders = McpSecretMap{{"Authorization", kHeaderSecret}};
  update.updateSecrets = true;
  test::runUntilComplete(McpServersApi(client_).updateMcpServer("m1", update), std::chrono::seconds(10));

  TestMcpServerRequest probe{.transport = "sse", .url = "https://tools.example"};
  probe.secretHeaders = McpSecretMap{{"Authorization", kHeaderSecret}};
  (void)test::runUntilComplete(McpServersApi(client_).testMcpServer(probe), std::chrono::seconds(10));

  const PublicRecord record = test::runUntilComplete(PublicRecordsApi::getRecord(kPublicToken));
  ASSERT_TRUE(record.audio);

  // The secrets did travel, so their absence below is not for want of traffic.
  std::string sent;
  for (const FakeRequest& request : backend_.requests()) sent += request.path + request.body;
  for (const std::string& secret : {kEnvSecret, kHeaderSecret, kPublicToken}) {
    EXPECT_NE(sent.find(secret), std::string::npos) << secret;
  }
  // The signed-in calls carry the refreshed token; the public one carries none.
  const auto& requests = backend_.requests();
  ASSERT_GE(requests.size(), 2U);
  EXPECT_EQ(requests[requests.size() - 2].headers.get("Authorization"), "Bearer " + refreshedToken());
  EXPECT_FALSE(requests.back().headers.get("Authorization").has_value());

  // And the capture works: a line logged now is found.
  logInfo("[secrecy test] capture check");
  const std::string logged = everythingLogged();
  ASSERT_NE(logged.find("capture check"), std::string::npos);
  for (const std::string& secret :
       {kApiKey, kEnvSecret, kHeaderSecret, kPublicToken, kSignature, accessToken(), refreshedToken()}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " appears in:\n" << logged;
  }
}

}  // namespace
}  // namespace tessarel::api_keys_api_secrecy_test
