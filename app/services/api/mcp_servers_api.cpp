/*
 * Sends the calls that list, create, change, delete and test tool-server registrations. Each
 * method builds its URL from one base path, hands the request's JSON to the shared HTTP client and
 * passes the pending response to a helper that decodes or discards the reply.
 */
#include "app/services/api/mcp_servers_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {
namespace {

constexpr const char* kServersPath = "/go-api/account/mcp-servers";

// The id is encoded as one path segment, so a "/" within it cannot lead to another route.
std::string serverUrl(const std::string& serverId) {
  return goApiUrl(std::string(kServersPath) + "/" + platform::encodePathSegment(serverId));
}

// Creation needs its own decoder because the record sits one level down, under "mcpServer". The
// future is taken by value so that the coroutine owns it while suspended.
platform::Future<McpServer> createdServer(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return McpServer::fromJson(requireObject(replyObject(response, "reply"), "mcpServer"));
}

}  // namespace

McpServersApi::McpServersApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<McpServer>>> McpServersApi::listMcpServers(std::string scope) {
  const std::string url = goApiUrl(std::string(kServersPath) + "?scope=" + platform::encodeQueryValue(scope));
  return listReplyUnder<McpServer>(client_->get(url, "listMcpServers"), "mcpServers");
}

platform::Future<McpServer> McpServersApi::createMcpServer(CreateMcpServerRequest request) {
  return createdServer(client_->post(goApiUrl(kServersPath), request.toJson(), "createMcpServer"));
}

platform::Future<void> McpServersApi::updateMcpServer(std::string serverId, UpdateMcpServerRequest request) {
  // put takes the operation name before the body, whereas post takes the body first.
  return emptyReply(client_->put(serverUrl(serverId), "updateMcpServer", request.toJson()));
}

platform::Future<void> McpServersApi::deleteMcpServer(std::string serverId) {
  return emptyReply(client_->delete_(serverUrl(serverId), std::nullopt, "deleteMcpServer"));
}

platform::Future<TestMcpServerResult> McpServersApi::testMcpServer(TestMcpServerRequest request) {
  // No server id is in the path; the settings to test travel in the body.
  return recordReply<TestMcpServerResult>(
      client_->post(goApiUrl(std::string(kServersPath) + "/test"), request.toJson(), "testMcpServer"));
}

}  // namespace tessarel
