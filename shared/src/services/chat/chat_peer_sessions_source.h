#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"

namespace tessarel {

// The colleagues' sessions of one assessment, as the chat panel's read-only view reads them; a chat adapter hands
// one out bound to the panel's state reference, so its reads are that view's. Main loop only.
class ChatPeerSessionsSource {
 public:
  virtual ~ChatPeerSessionsSource() = default;

  [[nodiscard]] virtual std::vector<PeerSession> sessions() const = 0;
  // The colleague session being viewed, none for the user's own conversation.
  [[nodiscard]] virtual std::optional<PeerSession> selectedPeer() const = 0;
  // Opens a colleague session read-only; none goes back to the user's own conversation.
  virtual void selectPeer(std::optional<PeerSession> session) = 0;
  // The selected session runs now.
  [[nodiscard]] virtual bool isProcessing() const = 0;
  // The selected session's state is being loaded.
  [[nodiscard]] virtual bool isLoading() const = 0;
  [[nodiscard]] virtual std::optional<SessionStateBuffer> stateBuffer() const = 0;
  // The selected session's answer in progress.
  [[nodiscard]] virtual std::string streamingMessage() const = 0;
  // Follows the run status of the assessment's sessions from now on.
  virtual void enableLiveUpdates() = 0;
};

}  // namespace tessarel
