// The complete API key and the MCP secret values travel through the HTTP client, the notifiers and the central
// error handler without reaching a log record (which is also what telemetry posts).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/services/providers/api_keys_provider.h"
#include "app/services/providers/mcp_servers_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::api_key_and_mcp_secrets_test {
namespace {

using test::runUntilComplete;

// Its first eight characters are the prefix "tsk_9d2c", which is meant to be shown. The search at
// the end is for the whole key, so a logged prefix does not count as a leak.
constexpr const char* kKey = "tsk_9d2c41f0e7b84a1c9d2c41f0e7b84a1c";
constexpr const char* kHeaderSecret = "tok-XYZ";

class ApiKeyAndMcpSecretsTest : public test::ProvidersTest {
 protected:
  // Every buffered log record, as telemetry would post it.
  static std::string allRecords() {
    std::string all;
    // Dumps each record whole, so a secret in a nested field is found as well as one in the
    // message.
    for (const Json& record : AppLoggingService::instance().bufferedRecords()) all += record.dump() + "\n";
    return all;
  }
};

TEST_F(ApiKeyAndMcpSecretsTest, NeitherTheNewKeyNorASecretHeaderReachesALogRecord) {
  const std::string keyView =
      R"({"keyId":"k1","prefix":"tsk_9d2c","name":"CI","scopes":["api:full"],"createdAt":"2025-03-05T10:00:00Z",)"
      R"("expiresAt":"2025-06-03T10:00:00Z","status":"active"})";
  backend_.respond("GET", "/go-api/api-keys", 200, R"({"apiKeys":[]})");
  // The two answers are used in order: the first creation succeeds and hands out the key, the
  // second fails with an error body that repeats it. This puts the key on both the success and the
  // failure path.
  backend_.script("POST", "/go-api/api-keys",
                  {{.status = 201, .body = std::string(R"({"key":")") + kKey + R"(","apiKey":)" + keyView + "}"},
                   {.status = 400, .body = std::string(R"({"error":"Bad request","key":")") + kKey + R"("})"}});
  backend_.respond(
      "POST", "/go-api/account/mcp-servers", 500,
      std::string(R"({"error":"Server error","secretHeaders":{"Authorization":")") + kHeaderSecret + R"("}})");
  // The secret comes back under the neutral name "echo", so masking by telling field names alone
  // would not keep it out of the log.
  backend_.respond("POST", "/go-api/account/mcp-servers/test", 422,
                   std::string(R"({"error":"Unprocessable","echo":")") + kHeaderSecret + R"("})");
  const auto keys = watch(apiKeysProvider);
  const auto servers = watch(mcpServersProvider("user"));
  (void)runUntilComplete(container_.future(apiKeysProvider));

  const ApiKeyCreateResponse created = runUntilComplete(
      container_.notifier(apiKeysProvider).createApiKey("CI", {"api:full"}, DateTime::utc(2025, 6, 3)));
  // The caller still gets the complete key; it must be kept out of the log, not out of the result.
  EXPECT_EQ(created.key, kKey);
  EXPECT_EQ(container_.read(apiKeysProvider).value()->keys.front()->prefix, "tsk_9d2c");

  std::vector<std::exception_ptr> failures;
  // Takes any future type and keeps the exception as an exception_ptr, so that it outlives the
  // catch block and can be handled later.
  const auto failureOf = [&failures](auto future) {
    try {
      (void)runUntilComplete(std::move(future));
      // Records the failure without leaving the test, so the remaining calls still run and the
      // count of three below fails too.
      ADD_FAILURE() << "the call succeeded";
    } catch (...) {
      failures.push_back(std::current_exception());
    }
  };
  failureOf(container_.notifier(apiKeysProvider).createApiKey("CI", {"api:full"}, DateTime::utc(2025, 6, 3)));
  CreateMcpServerRequest request{.name = "Docs", .transport = "http", .enabled = true, .scope = "user"};
  request.url = "https://docs.example.com/mcp";
  request.secretHeaders = McpSecretMap{{"Authorization", kHeaderSecret}};
  failureOf(container_.notifier(mcpServersProvider("user")).createMcpServer(request));
  failureOf(container_.notifier(mcpServersProvider("user"))
                .testMcpServer(TestMcpServerRequest{.transport = "http",
                                                    .url = "https://docs.example.com/mcp",
                                                    .headers = std::nullopt,
                                                    .secretHeaders = McpSecretMap{{"Authorization", kHeaderSecret}}}));
  ASSERT_EQ(failures.size(), 3U);
  for (const std::exception_ptr& failure : failures) {
    // Has to run before the records are collected, since what the handler logs about the failures
    // is part of what is searched.
    CentralizedErrorHandler::instance().handleException(failure, "secretsTest");
  }

  const std::string records = allRecords();
  // With an empty buffer both searches below would succeed without showing anything.
  EXPECT_FALSE(records.empty());
  EXPECT_EQ(records.find(kKey), std::string::npos) << records;
  EXPECT_EQ(records.find(kHeaderSecret), std::string::npos) << records;
}

}  // namespace
}  // namespace tessarel::api_key_and_mcp_secrets_test
