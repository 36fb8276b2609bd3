#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

// The colleagues' sessions of one assessment and the one being viewed read-only. Immutable value: the notifier
// publishes changed copies.
struct PeerSessionsState {
  std::vector<PeerSession> sessions;
  // The colleague session being viewed; none for the user's own conversation.
  std::optional<PeerSession> selectedPeer;
  // Of the selected session's stream.
  SseConnectionStatus peerConnectionStatus = SseConnectionStatus::disconnected;
  // The selected session's state is being loaded.
  bool isLoading = false;
  SessionRuntimeStatus runtimeStatus = SessionRuntimeStatus::unknown;
  std::optional<SessionStateBuffer> stateBuffer;
  // The selected session's answer in progress.
  std::string streamingMessage;

  [[nodiscard]] bool isProcessing() const { return runtimeStatus == SessionRuntimeStatus::running; }
};

}  // namespace tessarel
