#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/services/chat/go_agent_event.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

class GoAgentSseService;

// A teammate's session as its parent's panel reads it: the stored state, and at most one read-only stream of the
// session's own events under the parent session (never the assessment's stream). Main loop only; `onEvent` runs for
// the open stream's events and never after close() or the feed's destruction.
class SubagentSessionFeed {
 public:
  SubagentSessionFeed(platform::ProviderContainer& container, std::function<void(const GoAgentEvent&)> onEvent);
  ~SubagentSessionFeed();
  SubagentSessionFeed(const SubagentSessionFeed&) = delete;
  SubagentSessionFeed& operator=(const SubagentSessionFeed&) = delete;

  // The teammate's stored state, read-only under `parentSessionId`; the REST client's errors pass through.
  [[nodiscard]] platform::Future<SessionStateBuffer> readState(std::string sessionId,
                                                               std::optional<std::string> parentSessionId) const;
  // Closes any open stream, then opens the read-only one of `sessionId`. Nothing is opened, and `self` is not
  // touched again, when `wanted` answers false once the HTTP client is in (the caller gone or its choice changed).
  // Fails as the stream's connect() does.
  [[nodiscard]] static platform::Future<void> open(SubagentSessionFeed* self, std::function<bool()> wanted,
                                                   std::string sessionId, std::optional<std::string> parentSessionId);
  void close();
  [[nodiscard]] bool isOpen() const { return stream_ != nullptr; }

 private:
  platform::ProviderContainer& container_;
  std::function<void(const GoAgentEvent&)> onEvent_;
  std::shared_ptr<GoAgentSseService> stream_;
  platform::Subscription events_;
};

}  // namespace tessarel
