// The development backend's API keys and tool servers, from the seed, reached through the application's clients.

#include "tools/dev_backend/account_security_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/services/api/api_keys_api.h"
#include "app/services/api/mcp_servers_api.h"
#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::devbackend::account_security_replies_test {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

constexpr const char* kSecurityToken = "security-token";

// Serves the seed's records from a local backend and points the REST base URL at it, so the API
// classes run against real HTTP replies. clock_ has to stay ahead of scoped_, which is built from
// it and destroyed before it.
class AccountSecurityRepliesTest : public testing::Test {
 protected:
  AccountSecurityRepliesTest() : scoped_(clock_) {
    Config::overrideRestBaseUrl(rest_.baseUrl());
    // Admits a request when its Authorization header is the bearer form of kSecurityToken, the
    // text that both token functions below hand to the client.
    serveAccountSecurity(rest_, store_, [](const test::FakeRequest& request) {
      return request.headers.get("Authorization") == std::string("Bearer ") + kSecurityToken;
    });
    const TokenFunction tokens = [] {
      return platform::Future<std::optional<std::string>>::ready(std::string(kSecurityToken));
    };
    client_ = std::make_shared<HttpClientWrapper>(tokens, tokens);
  }
  // The base URL override is static state. Left in place, it would send a later test's calls to
  // this fixture's destroyed backend.
  ~AccountSecurityRepliesTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend rest_;
  SeedStore store_ = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  std::shared_ptr<HttpClientWrapper> client_;
};

TEST_F(AccountSecurityRepliesTest, TheSeedsKeysListAndACreatedKeyIsAnsweredOnceAndKeptByItsPrefix) {
  ApiKeysApi api(client_);
  const auto seeded = runUntilComplete(api.listApiKeys(), 10s);
  ASSERT_EQ(seeded.size(), 3U);
  EXPECT_EQ(seeded[0]->status, ApiKeyStatus::active);
  EXPECT_EQ(seeded[1]->status, ApiKeyStatus::revoked);
  EXPECT_EQ(seeded[2]->status, ApiKeyStatus::expired);

  const ApiKeyCreateResponse created =
      runUntilComplete(api.createApiKey("Deploy", {"api:full"}, DateTime::utc(2027, 1, 1)), 10s);
  EXPECT_TRUE(created.key.starts_with("tsk_"));
  // The prefix is the first eight characters: "tsk_" and four more of the key.
  EXPECT_EQ(created.apiKey.prefix, created.key.substr(0, 8));
  // The last request received is the create call, and it must not hold the key, because the
  // backend makes it. The stored records are searched below in the same way, so the full text is
  // found in the create answer alone.
  EXPECT_EQ(rest_.requests().back().body.find(created.key), std::string::npos);
  const auto listed = runUntilComplete(api.listApiKeys(), 10s);
  ASSERT_EQ(listed.size(), 4U);
  for (const Json* record : store_.select("apiKeys", {}))
    EXPECT_EQ(record->dump().find(created.key), std::string::npos);

  runUntilComplete(api.revokeApiKey(created.apiKey.keyId), 10s);
  // Index 3 is the created key, listed after the three seeded ones. Revoking changes its status
  // and leaves it in the list.
  EXPECT_EQ(runUntilComplete(api.listApiKeys(), 10s)[3]->status, ApiKeyStatus::revoked);
}

TEST_F(AccountSecurityRepliesTest, ServersKeepTheirSecretsWriteOnlyAndATestReachesOnlyHttps) {
  McpServersApi api(client_);
  const auto user = runUntilComplete(api.listMcpServers("user"), 10s);
  ASSERT_EQ(user.size(), 2U);
  EXPECT_EQ(user[0]->transport, "stdio");
  EXPECT_EQ(user[0]->secretEnvKeys, std::vector<std::string>{"FILES_TOKEN"});
  EXPECT_EQ(user[1]->secretHeaderKeys, std::vector<std::string>{"Authorization"});
  const auto company = runUntilComplete(api.listMcpServers("company"), 10s);
  ASSERT_EQ(company.size(), 2U);
  EXPECT_EQ(company[0]->transport, "streamable_http");
  EXPECT_FALSE(company[1]->enabled);

  CreateMcpServerRequest request{.name = "Docs", .transport = "http", .enabled = true, .scope = "user"};
  request.url = "https://docs.example.com/mcp";
  request.secretHeaders = McpSecretMap{{"Authorization", "tok-XYZ"}};
  const McpServer created = runUntilComplete(api.createMcpServer(request), 10s);
  EXPECT_EQ(created.secretHeaderKeys, std::vector<std::string>{"Authorization"});
  // The stored record may name the secret header but must not contain its value.
  EXPECT_EQ(store_.find("mcpServers", created.id)->dump().find("tok-XYZ"), std::string::npos);

  // An update that says nothing about secrets keeps the stored header names. With updateSecrets
  // set, the given map replaces them, so the empty map further down clears the list to [].
  runUntilComplete(api.updateMcpServer(created.id, UpdateMcpServerRequest{.name = "Docs 2", .transport = "http"}), 10s);
  EXPECT_EQ(store_.find("mcpServers", created.id)->at("secretHeaderKeys"), Json::parse(R"(["Authorization"])"))
      << "kept without updateSecrets";
  UpdateMcpServerRequest replacing{.name = "Docs 2", .transport = "http"};
  replacing.secretHeaders = McpSecretMap{};
  replacing.updateSecrets = true;
  runUntilComplete(api.updateMcpServer(created.id, replacing), 10s);
  EXPECT_EQ(store_.find("mcpServers", created.id)->at("secretHeaderKeys"), Json::array());

  // A server that cannot be reached is an ordinary answer with success false and an error text,
  // not an exception. The https address answers with two tools, the http one is refused.
  const TestMcpServerResult reached = runUntilComplete(
      api.testMcpServer(TestMcpServerRequest{.transport = "http", .url = "https://x.example/mcp"}), 10s);
  EXPECT_TRUE(reached.success);
  EXPECT_EQ(reached.tools.size(), 2U);
  const TestMcpServerResult refused =
      runUntilComplete(api.testMcpServer(TestMcpServerRequest{.transport = "sse", .url = "http://x.example/sse"}), 10s);
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.error, "Connection refused");
  runUntilComplete(api.deleteMcpServer(created.id), 10s);
  EXPECT_EQ(store_.find("mcpServers", created.id), nullptr);
}

}  // namespace
}  // namespace tessarel::devbackend::account_security_replies_test
