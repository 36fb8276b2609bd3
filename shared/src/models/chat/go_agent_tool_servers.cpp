/*
 * Makes changed copies of the tool server records: the original is left as it was, and an argument
 * that is not given keeps the old value.
 */
#include "shared/src/models/chat/go_agent_tool_servers.h"

#include <utility>

namespace tessarel {

GoAgentMcpServer GoAgentMcpServer::copyWith(std::optional<std::string> newStatus,
                                            std::optional<std::int64_t> newToolCount,
                                            std::optional<std::string> newError, bool clearError) const {
  GoAgentMcpServer copy = *this;
  if (newStatus) copy.status = std::move(*newStatus);
  if (newToolCount) copy.toolCount = *newToolCount;
  // Tested first, so clearing wins even when a new error is given too. The flag is needed because
  // an empty newError already means "keep the old one".
  if (clearError) {
    copy.error.reset();
  } else if (newError) {
    copy.error = std::move(newError);
  }
  return copy;
}

GoAgentLspServer GoAgentLspServer::copyWith(std::optional<std::string> newStatus) const {
  GoAgentLspServer copy = *this;
  if (newStatus) copy.status = std::move(*newStatus);
  return copy;
}

}  // namespace tessarel
