#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/state/ref.h"
#include "shared/src/services/chat/chat_peer_sessions_source.h"

namespace tessarel {

// The colleagues' sessions of one assessment as the chat panel's view reads them: every read is a watch of the view's
// reference, so the view rebuilds when they change, and the sessions carry the first names the company's members
// give them. Made anew by each `peerSessions` call of the assessment chat adapter; main loop only.
class PeerSessionsSourceAdapter final : public ChatPeerSessionsSource {
 public:
  PeerSessionsSourceAdapter(platform::Ref ref, std::string assessmentId)
      : ref_(std::move(ref)), assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] std::vector<PeerSession> sessions() const override;
  [[nodiscard]] std::optional<PeerSession> selectedPeer() const override;
  void selectPeer(std::optional<PeerSession> session) override;
  [[nodiscard]] bool isProcessing() const override;
  [[nodiscard]] bool isLoading() const override;
  [[nodiscard]] std::optional<SessionStateBuffer> stateBuffer() const override;
  [[nodiscard]] std::string streamingMessage() const override;
  void enableLiveUpdates() override;

 private:
  platform::Ref ref_;
  std::string assessmentId_;
};

}  // namespace tessarel
