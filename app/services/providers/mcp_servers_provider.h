#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/api/mcp_server.h"
#include "app/services/api/mcp_server_request.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// One scope's tool servers in the backend's order. Secret values never reach it: the records carry secret names only.
struct McpServersState {
  [[nodiscard]] McpServersState copyWith(std::vector<std::shared_ptr<McpServer>> nextServers) const {
    return McpServersState{std::move(nextServers)};
  }

  std::vector<std::shared_ptr<McpServer>> servers;
};

// The servers of one scope ("user" or "company"), kept for the notifier's life. Each call reads the current HTTP
// client. A failed load is logged with its scope and recorded with the central error handler as
// "mcpServersProvider", then raised; the changes catch nothing. Main loop only; calls that finish after disposal
// change no state.
class McpServersNotifier : public platform::AsyncNotifier<McpServersState>,
                           public std::enable_shared_from_this<McpServersNotifier> {
 public:
  explicit McpServersNotifier(std::string scope) : scope_(std::move(scope)) {}

  [[nodiscard]] platform::Future<McpServersState> build() override;
  // Loading over the last list, then the list or the error at once (no retries). Never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // The created server goes first in a list held at the time.
  [[nodiscard]] platform::Future<McpServer> createMcpServer(CreateMcpServerRequest request);
  // Then a refresh, whose failure stays in the state.
  [[nodiscard]] platform::Future<void> updateMcpServer(McpServer server, UpdateMcpServerRequest request);
  // Takes the server out of a list held at the time.
  [[nodiscard]] platform::Future<void> deleteMcpServer(McpServer server);
  // Leaves the state alone.
  [[nodiscard]] platform::Future<TestMcpServerResult> testMcpServer(TestMcpServerRequest request);

  [[nodiscard]] const std::string& scope() const { return scope_; }

 private:
  using Self = std::weak_ptr<McpServersNotifier>;

  [[nodiscard]] static platform::Future<McpServersState> loadServers(platform::Ref ref, std::string scope);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref, std::string scope);
  [[nodiscard]] static platform::Future<McpServer> creating(Self self, platform::Ref ref,
                                                            CreateMcpServerRequest request);
  [[nodiscard]] static platform::Future<void> updating(Self self, platform::Ref ref, std::string serverId,
                                                       UpdateMcpServerRequest request);
  [[nodiscard]] static platform::Future<void> deleting(Self self, platform::Ref ref, std::string serverId);
  [[nodiscard]] static platform::Future<TestMcpServerResult> testing(platform::Ref ref, TestMcpServerRequest request);

  std::string scope_;
};

// "mcpServersProvider(<scope>)": the scopes are independent members, each disposed when unwatched.
extern const platform::AsyncNotifierProviderFamily<McpServersNotifier, std::string> mcpServersProvider;

}  // namespace tessarel
