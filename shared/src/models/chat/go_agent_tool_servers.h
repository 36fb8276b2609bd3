#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessarel {

// The tool servers of an agent session, kept in the session state and updated from stream events. Immutable values.

struct GoAgentMcpServer {
  // The server id stays; a status or tool count not given stays. The error: none with `clearError`, else the new
  // one when given, else the old one.
  [[nodiscard]] GoAgentMcpServer copyWith(std::optional<std::string> newStatus = std::nullopt,
                                          std::optional<std::int64_t> newToolCount = std::nullopt,
                                          std::optional<std::string> newError = std::nullopt,
                                          bool clearError = false) const;

  friend bool operator==(const GoAgentMcpServer&, const GoAgentMcpServer&) = default;

  std::string serverId;
  std::string status;  // "connecting", "ready" or "failed"
  std::int64_t toolCount = 0;
  std::optional<std::string> error;
};

struct GoAgentLspServer {
  // The server id stays; a status not given stays.
  [[nodiscard]] GoAgentLspServer copyWith(std::optional<std::string> newStatus = std::nullopt) const;

  friend bool operator==(const GoAgentLspServer&, const GoAgentLspServer&) = default;

  std::string serverId;
  std::string status;  // "installing" or "ready"
};

}  // namespace tessarel
