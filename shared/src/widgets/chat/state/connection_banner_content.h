#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/src/providers/chat/go_agent_session_state.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

// The strip above the transcript for a stream status: hidden while connected, an amber strip with a spinner while
// connecting or reconnecting, an error strip with "Tap to reconnect" while disconnected.
struct ConnectionBannerContent {
  enum class Kind : std::uint8_t { hidden, progress, failure };
  static constexpr const char* kReconnectText = "Tap to reconnect";

  Kind kind = Kind::hidden;
  std::string message;
  bool offersReconnect = false;
  bool operator==(const ConnectionBannerContent&) const = default;
};

// `message` replaces the default wording ("Reconnecting to server...", "Disconnected").
[[nodiscard]] ConnectionBannerContent connectionBannerContentFor(SseConnectionStatus status,
                                                                 const std::optional<std::string>& message);

// The strip for a session: hidden once a worker runs it over an open stream, else the phase's wording over the
// stream's state ("Session connected, waiting for worker...", "Worker offline — start the worker to resume this
// session.", "Session error").
[[nodiscard]] ConnectionBannerContent sessionBannerContentFor(GoAgentSessionPhase phase, SseConnectionStatus status,
                                                              bool workerConnected);

}  // namespace tessarel
