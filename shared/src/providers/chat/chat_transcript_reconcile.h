#pragma once

#include <string>
#include <vector>

#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// How a transcript from the server (a snapshot, a state, a durable bootstrap) meets the one a chat session shows.
// Pure functions.

// The server's messages in its order, then the messages only this client has: its own notes (system messages
// whose id does not start with "state_msg_") and side answers (metadata "btw" = true), in their order. A server
// message without id is "state_msg_" and its position; one without creation time keeps the time the local message
// of its id has. With `spliceSuffix` the server sent only its newest messages: the local messages before the
// first of them stay in front. A message is never shown twice: a local-only one in front or of an id the server
// sent is not repeated at the end.
[[nodiscard]] std::vector<ChatMessage> reconcileChatMessages(const std::vector<ClientMessage>& server,
                                                             const std::vector<ChatMessage>& local,
                                                             bool spliceSuffix = false);

// The trimmed content of the newest assistant message whose trimmed content is not empty; "" when there is none.
[[nodiscard]] std::string latestAssistantContent(const std::vector<ClientMessage>& messages);

}  // namespace tessarel
