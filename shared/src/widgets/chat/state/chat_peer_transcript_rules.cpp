/*
 * Turns a peer session's buffered state into what a read-only transcript shows: a loading marker,
 * nothing, or a list that may end in streaming text or a thinking indicator. The kind is chosen
 * after the stored messages are filtered, so a buffer holding only blank messages counts as empty.
 */
#include "shared/src/widgets/chat/state/chat_peer_transcript_rules.h"

#include <functional>
#include <map>
#include <utility>

#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::vector<ChatMessage> peerChatMessages(const std::optional<SessionStateBuffer>& state) {
  std::vector<ChatMessage> messages;
  if (!state) return messages;
  std::map<std::string, int> seen;
  for (const ClientMessage& stored : state->messages) {
    if (trimText(stored.content).empty()) continue;
    std::string id = stored.role + "_" + std::to_string(std::hash<std::string>{}(stored.content));
    // Counted per role and content: two equal "ok" messages of role user become user_<hash> and
    // user_<hash>_2, and the first id stays the same when the repeat arrives.
    const int repeat = ++seen[id];
    if (repeat > 1) id += "_" + std::to_string(repeat);
    ChatMessage message;
    message.id = std::move(id);
    message.role = stored.role;
    message.content = stored.content;
    message.timestamp = stored.createdAt;
    messages.push_back(std::move(message));
  }
  return messages;
}

ChatPeerTranscriptContent peerTranscriptContent(bool loading, const std::optional<SessionStateBuffer>& state,
                                                const std::string& streamingText, bool running) {
  using Kind = ChatPeerTranscriptContent::Kind;
  if (loading) return {.kind = Kind::loading};
  ChatPeerTranscriptContent content{.messages = peerChatMessages(state)};
  // A running session makes a list even without messages or text, which leaves room for the
  // indicator.
  if (content.messages.empty() && streamingText.empty() && !running) return content;
  content.kind = Kind::list;
  if (!streamingText.empty()) content.streamingText = streamingText;
  // Streaming text replaces the indicator, and without a state there is nothing to fill it from.
  if (running && streamingText.empty() && state) {
    content.indicator =
        ChatThinkingIndicatorInputs{.status = std::string(AgentStatus::fromString(state->agentStatus).toJson()),
                                    .currentTool = state->currentTool,
                                    .isSubagentActive = state->subagentActive,
                                    .subagentTool = state->subagentTool,
                                    .subagentStatus = state->subagentStatus};
  }
  return content;
}

std::string peerReadonlyBannerText(const PeerSession& peer) {
  return "Viewing " + peer.displayName() + "'s session (read-only)";
}

}  // namespace tessarel
