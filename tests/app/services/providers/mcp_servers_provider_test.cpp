/*
 * Checks the MCP server lists, one per scope, while a fake backend answers. Each scope has its own
 * provider and state, but all requests for lists go to one path and differ in the scope query
 * parameter. Tests finish the first load, act through notifier, and read the outcome back through
 * names or the state itself. Creation and deletion change the held list directly, whereas an
 * update fetches it again.
 */
#include "app/services/providers/mcp_servers_provider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::mcp_servers_provider_test {
namespace {

using test::runUntilComplete;

constexpr const char* kPath = "/go-api/account/mcp-servers";

// The id and name are spliced in unescaped, so they must not hold quotes or backslashes. A slash
// is fine, as in "s/1".
std::string serverJson(const std::string& id, const std::string& name) {
  return R"({"id":")" + id + R"(","name":")" + name +
         R"(","transport":"http","enabled":true,"url":"https://tools.example/mcp","createdAt":"2024-03-01T00:00:00Z","updatedAt":"2024-03-07T09:00:00Z"})";
}

// The comma goes before each server but the first, and no servers at all give a valid empty array.
std::string listOf(const std::vector<std::string>& servers) {
  std::string joined;
  for (const std::string& server : servers) joined += (joined.empty() ? "" : ",") + server;
  return R"({"mcpServers":[)" + joined + "]}";
}

class McpServersProviderTest : public test::ProvidersTest {
 protected:
  McpServersNotifier& notifier(const std::string& scope) { return container_.notifier(mcpServersProvider(scope)); }
  // A state without a value gives an empty vector, just as a loaded list with no servers does, so
  // callers should finish a load first.
  std::vector<std::string> names(const std::string& scope) {
    std::vector<std::string> listed;
    const auto& state = container_.read(mcpServersProvider(scope));
    if (state.value()) {
      for (const auto& server : state.value()->servers) listed.push_back(server->name);
    }
    return listed;
  }
  // Answers each scope from its own list, as the backend does.
  void serveScopes(std::string user, std::string company) {
    // The two bodies are captured by copy, because the handler answers requests after serveScopes
    // has returned and its parameters are gone. A request without a scope, or with one other than
    // "company", gets the user list.
    backend_.on("GET", kPath, [user, company](const test::FakeRequest& request) {
      const auto scope = request.queryParams.find("scope");
      return test::FakeResponse{.body =
                                    scope != request.queryParams.end() && scope->second == "company" ? company : user};
    });
  }
  // Only the opening is compared, as the rest of a message carries the text of the error.
  static bool logged(const std::string& opening) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.starts_with(opening); });
  }
};

// Both lists are loaded before the creation, so a server put into the wrong scope would show up in
// names("user").
TEST_F(McpServersProviderTest, EachScopeHoldsItsOwnListAndACreatedServerGoesFirstInItsScopeOnly) {
  serveScopes(listOf({serverJson("u1", "Files")}), listOf({serverJson("c1", "Shared")}));
  backend_.respond("POST", kPath, 201, R"({"mcpServer":)" + serverJson("c2", "Added") + "}");
  const auto user = watch(mcpServersProvider("user"));
  const auto company = watch(mcpServersProvider("company"));
  (void)runUntilComplete(container_.future(mcpServersProvider("user")));
  (void)runUntilComplete(container_.future(mcpServersProvider("company")));
  EXPECT_EQ(mcpServersProvider("company").name(), "mcpServersProvider(company)");

  CreateMcpServerRequest request{.name = "Added", .transport = "http", .enabled = true, .scope = "company"};
  request.url = "https://tools.example/mcp";
  // The returned server comes from the reply to the POST, hence the id "c2". The GET handler still
  // answers with "Shared" alone, so the new entry can only have been added to the held list.
  const McpServer created = runUntilComplete(notifier("company").createMcpServer(request));
  EXPECT_EQ(created.id, "c2");
  EXPECT_EQ(names("company"), (std::vector<std::string>{"Added", "Shared"}));
  EXPECT_EQ(names("user"), (std::vector<std::string>{"Files"}));
}

TEST_F(McpServersProviderTest, AnUpdateReloadsTheListAndADeletionFiltersItWithoutOne) {
  // The replies are used in order: the first for the initial load, the second for the reload after
  // the update.
  backend_.script("GET", kPath,
                  {{.body = listOf({serverJson("s/1", "One"), serverJson("s2", "Two")})},
                   {.body = listOf({serverJson("s/1", "One renamed"), serverJson("s2", "Two")})}});
  backend_.respond("PUT", "/go-api/account/mcp-servers/s/1", 200, "{}");
  backend_.respond("DELETE", "/go-api/account/mcp-servers/s2", 204, "");
  const auto watching = watch(mcpServersProvider("user"));
  // This snapshot supplies the server for the update and, after the list has been reloaded, the
  // one for the deletion as well.
  const McpServersState first = runUntilComplete(container_.future(mcpServersProvider("user")));
  EXPECT_EQ(backend_.requests().back().queryParams.at("scope"), "user");

  // The PUT is answered with an empty object, so the new name can only come from the second GET.
  runUntilComplete(notifier("user").updateMcpServer(*first.servers[0], UpdateMcpServerRequest{.name = "One renamed"}));
  EXPECT_EQ(backend_.requestCount("GET", kPath), 2U);
  EXPECT_EQ(names("user"), (std::vector<std::string>{"One renamed", "Two"}));
  const auto put = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                [](const test::FakeRequest& r) { return r.method == "PUT"; });
  ASSERT_NE(put, backend_.requests().end());
  // The slash in the id must be sent as %2F, or it would split the id into two path segments. The
  // reply above is registered under the decoded path, so only rawPath shows the difference.
  EXPECT_EQ(put->rawPath, "/go-api/account/mcp-servers/s%2F1");

  runUntilComplete(notifier("user").deleteMcpServer(*first.servers[1]));
  EXPECT_EQ(names("user"), (std::vector<std::string>{"One renamed"}));
  // The count is still 2, so the deleted server was filtered out of the held list without a
  // further request.
  EXPECT_EQ(backend_.requestCount("GET", kPath), 2U);
}

// The first load succeeds and the refresh gets a 403. The future of refresh must still complete
// normally; the failure is found in the state and in the log.
TEST_F(McpServersProviderTest, AFailedRefreshIsLoggedWithItsScopeAndShowsTheErrorWithoutThrowing) {
  backend_.script("GET", kPath, {{.body = listOf({serverJson("s1", "One")})}, {.status = 403, .body = "{}"}});
  backend_.respond("POST", kPath + std::string("/test"), 200, R"({"success":true,"tools":["read_file"]})");
  const auto watching = watch(mcpServersProvider("company"));
  (void)runUntilComplete(container_.future(mcpServersProvider("company")));
  runUntilComplete(notifier("company").refresh());
  const auto& state = container_.read(mcpServersProvider("company"));
  EXPECT_TRUE(state.hasError());
  EXPECT_FALSE(state.isLoading());
  EXPECT_TRUE(logged("Failed to load MCP servers (scope=company): "));

  const TestMcpServerResult result = runUntilComplete(
      notifier("company").testMcpServer(TestMcpServerRequest{.transport = "http", .url = "https://tools.example/mcp"}));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.tools, std::vector<std::string>{"read_file"});
  // The error left by the refresh must survive a successful connection test, whose result goes to
  // the caller alone.
  EXPECT_TRUE(container_.read(mcpServersProvider("company")).hasError()) << "a test leaves the state alone";
}

}  // namespace
}  // namespace tessarel::mcp_servers_provider_test
