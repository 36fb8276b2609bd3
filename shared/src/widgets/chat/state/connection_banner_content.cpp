/*
 * Maps a stream status, or a session phase over that status, to the strip's kind, wording and
 * reconnect offer. The session mapping builds no visible strip itself: it picks a status and a
 * text and passes them to the stream mapping, which keeps kind and reconnect offer tied to the
 * status.
 */
#include "shared/src/widgets/chat/state/connection_banner_content.h"

namespace tessarel {

ConnectionBannerContent connectionBannerContentFor(SseConnectionStatus status,
                                                   const std::optional<std::string>& message) {
  using Kind = ConnectionBannerContent::Kind;
  switch (status) {
    case SseConnectionStatus::connected:
      return {};
    case SseConnectionStatus::connecting:
    case SseConnectionStatus::reconnecting:
      return {.kind = Kind::progress, .message = message.value_or("Reconnecting to server...")};
    case SseConnectionStatus::disconnected:
      return {.kind = Kind::failure, .message = message.value_or("Disconnected"), .offersReconnect = true};
  }
  return {};
}

ConnectionBannerContent sessionBannerContentFor(GoAgentSessionPhase phase, SseConnectionStatus status,
                                                bool workerConnected) {
  using Phase = GoAgentSessionPhase;
  using Status = SseConnectionStatus;
  // Both conditions are needed: an open stream without a worker still falls through to the phase,
  // which may say it is waiting for one.
  if (workerConnected && status == Status::connected) return {};
  switch (phase) {
    case Phase::idle:
    case Phase::ready:
      // Only these two phases use the real status. The others pass a fixed one, so creatingSession
      // shows progress even while the stream is disconnected.
      return connectionBannerContentFor(status, std::nullopt);
    case Phase::creatingSession:
      return connectionBannerContentFor(Status::connecting, "Creating session...");
    case Phase::sessionCreated:
      return connectionBannerContentFor(Status::connecting, "Session created");
    case Phase::connectingStream:
      return connectionBannerContentFor(Status::connecting, "Connecting session...");
    case Phase::streamConnected:
      return connectionBannerContentFor(Status::connecting, "Session connected, waiting for worker...");
    case Phase::reconnecting:
      return connectionBannerContentFor(Status::connecting, "Reconnecting session...");
    case Phase::disconnected:
      return connectionBannerContentFor(Status::disconnected, "Session disconnected");
    case Phase::workerOffline:
      return connectionBannerContentFor(Status::disconnected,
                                        "Worker offline — start the worker to resume this session.");
    case Phase::sessionError:
      // Leaves the switch to share the last return with any value outside the enumerators, so an
      // unknown phase shows a failure, not a hidden strip.
      break;
  }
  return connectionBannerContentFor(Status::disconnected, "Session error");
}

}  // namespace tessarel
