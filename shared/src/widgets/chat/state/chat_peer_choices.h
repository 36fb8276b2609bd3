#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/services/chat/chat_peer_sessions_source.h"

namespace tessarel {

// What the key's adapter offers of colleagues' sessions, read through the source; no source when it offers none.
struct ChatPeerChoices {
  std::shared_ptr<ChatPeerSessionsSource> source;
  std::vector<PeerSession> sessions;  // in the selector's order
  std::optional<PeerSession> selected;
  bool viewedProcessing = false;
  bool loading = false;
  std::optional<SessionStateBuffer> stateBuffer;
  std::string streamingMessage;
};

[[nodiscard]] ChatPeerChoices readChatPeerChoices(platform::Ref& ref, const std::string& sessionKey);
// Every read of the source watches this provider's reference, so a change of the colleagues' side rebuilds the
// views bound to it.
extern const platform::ProviderFamily<ChatPeerChoices, std::string> chatPeerChoicesProvider;

}  // namespace tessarel
