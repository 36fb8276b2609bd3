/*
 * Checks how MCP server settings are listed, created, updated, deleted and probed, with the stress
 * on which members go into a request and which are left out. Text functions flatten a decoded
 * server or probe result into one line, so that a wrong field shows in the comparison. Create and
 * update treat empty values differently: a create drops them, an update sends them. The last two
 * tests need no backend, as they check pure helpers for transport names and header entries.
 */
#include "app/services/api/mcp_servers_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::mcp_servers_api_test {
namespace {

using namespace test::api_test_names;

// Keeps a missing list apart from an empty one: no value gives "none", an empty list "[]", and -y
// with srv gives "[-y+srv]". The rows rely on this, as a null list decodes to the first and [] to
// the second.
std::string listText(const std::optional<std::vector<std::string>>& list) {
  if (!list) return "none";
  std::string text;
  for (const std::string& entry : *list) text += (text.empty() ? "" : "+") + entry;
  return "[" + text + "]";
}

// createdAt is not printed, so a wrong value there would go unnoticed by these texts; what the
// table pins is that leaving it out fails the decoding. updatedAt comes out in UTC with
// milliseconds, so 2025-01-02T00:00:00Z reads 2025-01-02T00:00:00.000Z.
std::string serverText(const McpServer& server) {
  return server.id + " " + server.name + " " + server.transport + " " + (server.enabled ? "on" : "off") + " " +
         server.updatedAt.toIso8601Utc() + " cmd=" + server.command.value_or("none") +
         " args=" + listText(server.args) + " env=" + listText(server.env) + " url=" + server.url.value_or("none") +
         " headers=" + listText(server.headers) + " tools=" + listText(server.toolAllowlist) +
         " secretEnv=" + listText(server.secretEnvKeys) + " secretHeaders=" + listText(server.secretHeaderKeys);
}

// No servers give the word "empty", which cannot be mistaken for a server whose fields came out
// blank.
std::string serversText(const std::vector<std::shared_ptr<McpServer>>& servers) {
  std::string text;
  for (const auto& server : servers) text += (text.empty() ? "" : ", ") + serverText(*server);
  return text.empty() ? "empty" : text;
}

// A probe reply without tools is expected as "tools=[]" and not "tools=none", unlike the lists of
// a server.
std::string mcpProbeText(const TestMcpServerResult& result) {
  return std::string(result.success ? "success" : "failure") + " tools=" + listText(result.tools) +
         " error=" + result.error.value_or("none");
}

// A server's JSON with the required members, `transport` and `extra` members after them.
std::string serverJson(const std::string& transport, const std::string& extra = "") {
  // extra is pasted directly behind the updatedAt value, so a non-empty one must begin with a
  // comma to keep the JSON valid. There is no enabled member by default, which is why such servers
  // are expected to be "off".
  return R"({"id":"m1","name":"Files","transport":")" + transport +
         R"(","createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-02T00:00:00Z")" + extra + "}";
}

class McpServersApiTest : public test::ApiClientTest {};

TEST_F(McpServersApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto list = [](ClientPtr c) { return described(McpServersApi(c).listMcpServers("user"), serversText); };
  // Used by two rows with the same request: one reply holds a server object, the other has the
  // string "m1" in its place and must fail with a JsonTypeError on mcpServer.
  const auto remoteCreate = [](ClientPtr c) {
    CreateMcpServerRequest request{.name = "Web", .transport = "sse", .enabled = true, .scope = "company"};
    request.url = "https://tools.example/sse";
    // Set but empty, to show that a create leaves such a map out: remoteBody has no secretEnv. The
    // update row below sends the same empty map as {}.
    request.secretEnv = McpSecretMap{};
    return described(McpServersApi(c).createMcpServer(request), serverText);
  };
  // A reply of 200 with success false is a normal result that carries its reason, such as
  // "refused". A 400 is different: the probe itself failed, and the call ends in a
  // ValidationError.
  const auto probe = [](ClientPtr c) {
    return described(McpServersApi(c).testMcpServer({.transport = "http", .url = "https://t"}), mcpProbeText);
  };
  const std::string remoteBody =
      R"({"name":"Web","transport":"sse","enabled":true,"scope":"company","url":"https://tools.example/sse"})";
  // The tail of serverText for a server with no optional member. It starts with a space so that it
  // can be appended right after the updatedAt time.
  const std::string plain =
      " cmd=none args=none env=none url=none headers=none tools=none secretEnv=none "
      "secretHeaders=none";
  // The query column holds the encoded form, so the scope "a b&c" is expected as a+b%26c. List
  // entries that are no text are dropped, as ["-y",1,"srv"] becomes [-y+srv], whereas one server
  // without createdAt fails the entire list and not just its own entry.
  runCases({
      {"the list asks for the scope; a server without lists has none of them and is disabled", "GET",
       "/go-api/account/mcp-servers", "scope=user", "", reply(200, R"({"mcpServers":[)" + serverJson("stdio") + "]}"),
       list, "m1 Files stdio off 2025-01-02T00:00:00.000Z" + plain},
      {"a listed server keeps only the texts of its lists", "GET", "/go-api/account/mcp-servers", "scope=user", "",
       reply(200, R"({"mcpServers":[)" +
                      serverJson("stdio", R"(,"enabled":true,"scope":"user","command":"npx","args":["-y",1,"srv"],)"
                                          R"("env":["A=1"],"headers":[],"toolAllowlist":["read"],)"
                                          R"("secretEnvKeys":["TOKEN"],"secretHeaderKeys":null)") +
                      "]}"),
       list,
       "m1 Files stdio on 2025-01-02T00:00:00.000Z cmd=npx args=[-y+srv] env=[A=1] url=none headers=[] "
       "tools=[read] secretEnv=[TOKEN] secretHeaders=none"},
      {"a scope is form-encoded", "GET", "/go-api/account/mcp-servers", "scope=a+b%26c", "",
       reply(200, R"({"mcpServers":[]})"),
       [](ClientPtr c) { return described(McpServersApi(c).listMcpServers("a b&c"), serversText); }, "empty"},
      {"a listed server without createdAt fails the whole list", "GET", "/go-api/account/mcp-servers", "scope=user", "",
       reply(200, R"({"mcpServers":[{"id":"m1","name":"n","transport":"http","updatedAt":"2025-01-01"}]})"), list,
       "JsonTypeError createdAt"},
      {"a listed server with an invalid updatedAt fails with a format error", "GET", "/go-api/account/mcp-servers",
       "scope=user", "",
       reply(200, R"({"mcpServers":[{"id":"m1","name":"n","transport":"http","createdAt":"2025-01-01",)"
                  R"("updatedAt":"later"}]})"),
       list, "DateFormatError updatedAt"},
      {"a remote create sends no command, no empty lists and no empty secret map", "POST",
       "/go-api/account/mcp-servers", "", remoteBody,
       reply(201, R"({"mcpServer":)" + serverJson("sse", R"(,"enabled":true)") + "}"), remoteCreate,
       "m1 Files sse on 2025-01-02T00:00:00.000Z" + plain},
      {"a create answer without its server object is a decoding error", "POST", "/go-api/account/mcp-servers", "",
       remoteBody, reply(201, R"({"mcpServer":"m1"})"), remoteCreate, "JsonTypeError mcpServer"},
      {"a local create sends every set field in order", "POST", "/go-api/account/mcp-servers", "",
       R"({"name":"Files","transport":"stdio","enabled":false,"scope":"user","command":"npx","args":["-y"],)"
       R"("env":["A=1"],"toolAllowlist":["read"],"secretEnv":{"KEY":"value"}})",
       reply(201, R"({"mcpServer":)" + serverJson("stdio") + "}"),
       [](ClientPtr c) {
         // enabled is left at its default and still appears in the expected body as false. The
         // headers, also untouched, do not appear.
         CreateMcpServerRequest request{.name = "Files", .transport = "stdio", .scope = "user"};
         request.command = "npx";
         request.args = {"-y"};
         request.env = {"A=1"};
         request.toolAllowlist = {"read"};
         request.secretEnv = McpSecretMap{{"KEY", "value"}};
         return described(McpServersApi(c).createMcpServer(request), serverText);
       },
       "m1 Files stdio off 2025-01-02T00:00:00.000Z" + plain},
      {"an update always sends the lists and updateSecrets, empty secret maps as objects", "PUT",
       "/go-api/account/mcp-servers/m/1?x%2F", "",
       R"({"name":"Web","transport":"http","url":"https://t","enabled":true,"args":[],"env":[],"headers":[],)"
       R"("toolAllowlist":[],"secretEnv":{},"secretHeaders":{},"updateSecrets":true})",
       reply(200, "{oops"),
       [](ClientPtr c) {
         // The id already contains %2F. The expected path still shows %2F, so the percent sign has
         // to be encoded as well; otherwise the server would decode it to a slash and see another
         // id.
         UpdateMcpServerRequest request{.name = "Web", .transport = "http", .url = "https://t", .enabled = true};
         // With updateSecrets true the empty maps must be sent, as {}, in contrast to a create
         // that drops them.
         request.secretEnv = McpSecretMap{};
         request.secretHeaders = McpSecretMap{};
         request.updateSecrets = true;
         // The reply "{oops" is broken JSON and the call still ends in "done", so an update goes
         // by the status and does not decode the body.
         return done(McpServersApi(c).updateMcpServer("m/1?x%2F", request));
       },
       "done"},
      {"an update that keeps the secrets sends no maps and updateSecrets false", "PUT",
       "/go-api/account/mcp-servers/m1", "",
       R"({"name":"Files","transport":"stdio","command":"npx","enabled":false,"args":["-y"],"env":[],)"
       R"("headers":[],"toolAllowlist":["read"],"updateSecrets":false})",
       reply(204),
       [](ClientPtr c) {
         // Neither secret map is set, so both are missing from the body and updateSecrets goes out
         // as false. The lists are sent regardless: env and headers were not assigned and appear
         // as [].
         UpdateMcpServerRequest request{.name = "Files", .transport = "stdio", .command = "npx"};
         request.args = {"-y"};
         request.toolAllowlist = {"read"};
         return done(McpServersApi(c).updateMcpServer("m1", request));
       },
       "done"},
      {"delete", "DELETE", "/go-api/account/mcp-servers/m1", "", "", reply(204),
       [](ClientPtr c) { return done(McpServersApi(c).deleteMcpServer("m1")); }, "done"},
      {"a test without headers sends only transport and url; an empty answer is a failure without tools", "POST",
       "/go-api/account/mcp-servers/test", "", R"({"transport":"http","url":"https://t"})", reply(200, "{}"), probe,
       "failure tools=[] error=none"},
      {"a test answer keeps the texts of its tools", "POST", "/go-api/account/mcp-servers/test", "",
       R"({"transport":"http","url":"https://t"})",
       reply(200, R"({"success":true,"tools":[1,"read","write"],"error":null})"), probe,
       "success tools=[read+write] error=none"},
      {"a test answer carries its failure reason", "POST", "/go-api/account/mcp-servers/test", "",
       R"({"transport":"http","url":"https://t"})", reply(200, R"({"success":false,"error":"refused"})"), probe,
       "failure tools=[] error=refused"},
      {"a test with headers sends them as objects", "POST", "/go-api/account/mcp-servers/test", "",
       R"({"transport":"sse","url":"https://t","headers":{"X-A":"1=2"},"secretHeaders":{"Authorization":"k"}})",
       reply(200, R"({"success":true})"),
       [](ClientPtr c) {
         TestMcpServerRequest request{.transport = "sse", .url = "https://t"};
         // Of the three entries one survives: "X-A=1=2" splits at its first equals sign into X-A
         // and "1=2", "=skipped" has no name and "no-equals" has no sign. The body therefore holds
         // {"X-A":"1=2"}.
         request.headers = TestMcpServerRequest::headersFromEntries({"X-A=1=2", "=skipped", "no-equals"});
         request.secretHeaders = McpSecretMap{{"Authorization", "k"}};
         return described(McpServersApi(c).testMcpServer(request), mcpProbeText);
       },
       "success tools=[] error=none"},
      {"a failed test request passes its error on", "POST", "/go-api/account/mcp-servers/test", "",
       R"({"transport":"http","url":"https://t"})", reply(400), probe, "ValidationError VALIDATION_ERROR"},
  });
}

// Anything but stdio counts as remote, so the unknown "grpc" does too. Its label is the name
// itself, while the known remote transports get a display form, such as "SSE" for sse.
TEST(McpTransportTest, OnlyStdioIsLocalAndUnknownTransportsAreShownAsTheyAre) {
  EXPECT_FALSE(McpTransport::isRemote("stdio"));
  for (std::string_view transport : {"sse", "http", "streamable_http", "grpc"}) {
    EXPECT_TRUE(McpTransport::isRemote(transport)) << transport;
  }
  const std::vector<std::string> labels{McpTransport::label("stdio"), McpTransport::label("sse"),
                                        McpTransport::label("http"), McpTransport::label("streamable_http"),
                                        McpTransport::label("grpc")};
  EXPECT_EQ(labels, (std::vector<std::string>{"stdio", "SSE", "HTTP", "Streamable HTTP", "grpc"}));
}

// Traces all the cases at once: A appears twice and the later value 2 wins, B keeps "x=y" because
// only the first sign splits, "=v" and "C" are dropped, and "D=" stays with an empty value.
TEST(TestMcpServerRequestTest, HeaderEntriesSplitAtTheFirstEqualsSignAndSkipThoseWithoutAName) {
  EXPECT_EQ(TestMcpServerRequest::headersFromEntries({"A=1", "B=x=y", "=v", "C", "A=2", "D="}),
            (McpSecretMap{{"A", "2"}, {"B", "x=y"}, {"D", ""}}));
}

}  // namespace
}  // namespace tessarel::mcp_servers_api_test
