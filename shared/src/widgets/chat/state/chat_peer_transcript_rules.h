#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/widgets/chat/state/chat_thinking_indicator_text.h"

namespace tessarel {

// What the read-only view of a colleague's session shows. Pure.

// The stored messages that say something, oldest first, each with an id of its role and content; a repeat of the
// same role and content gets its position after it, so that each keeps a key of its own.
[[nodiscard]] std::vector<ChatMessage> peerChatMessages(const std::optional<SessionStateBuffer>& state);

struct ChatPeerTranscriptContent {
  enum class Kind : std::uint8_t { loading, empty, list };

  Kind kind = Kind::empty;
  std::vector<ChatMessage> messages;  // oldest first
  std::optional<std::string> streamingText;
  std::optional<ChatThinkingIndicatorInputs> indicator;
};
[[nodiscard]] ChatPeerTranscriptContent peerTranscriptContent(bool loading,
                                                              const std::optional<SessionStateBuffer>& state,
                                                              const std::string& streamingText, bool running);

// "Viewing <name>'s session (read-only)".
[[nodiscard]] std::string peerReadonlyBannerText(const PeerSession& peer);

}  // namespace tessarel
