#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/api/mcp_server.h"
#include "app/services/api/mcp_server_request.h"
#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The tool-server registrations of the user ("user" scope) or the company ("company" scope). Only their settings are
// managed here; no tool server is ever contacted. Holds only the HTTP client; never logs a secret. Main loop only.
class McpServersApi {
 public:
  explicit McpServersApi(std::shared_ptr<HttpClientWrapper> client);

  // One bad entry fails the whole list.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<McpServer>>> listMcpServers(std::string scope);
  // The reply's "mcpServer" object.
  [[nodiscard]] platform::Future<McpServer> createMcpServer(CreateMcpServerRequest request);
  // The reply is not read.
  [[nodiscard]] platform::Future<void> updateMcpServer(std::string serverId, UpdateMcpServerRequest request);
  [[nodiscard]] platform::Future<void> deleteMcpServer(std::string serverId);
  // The outcome of the test itself is in the result; an ApiError means the test request failed.
  [[nodiscard]] platform::Future<TestMcpServerResult> testMcpServer(TestMcpServerRequest request);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
