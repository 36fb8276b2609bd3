/*
 * Builds chat messages for benchmarks from their index alone, so that the same count gives the
 * same conversation each time and runs can be compared. Content is settled first, and an answer
 * then repeats it as the last of its parts. A count of zero gives an empty list.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// A long conversation as the agent stores it: user questions, and answers with reasoning and three finished tools;
// every fourth answer is longer, with a list.
inline std::vector<ChatMessage> benchConversation(int count) {
  std::vector<ChatMessage> all;
  for (int i = 0; i < count; ++i) {
    const std::string id = "m" + std::to_string(i);
    ChatMessage message{.id = id, .role = i % 2 == 0 ? "user" : "assistant"};
    message.content = "Message " + std::to_string(i) + " about the roof, the gutters and the downpipe.";
    // Answers have odd indexes, so a remainder of 1 modulo 8 picks every fourth one: 1, 9, 17.
    if (i % 8 == 1) {
      message.content +=
          " The scope asks for a like-for-like repair of the roof and the gutters, priced from the schedule.\n\n"
          "- Strip and dispose of the damaged tiles\n- Supply and fix 42 m2 of concrete tiles\n- Replace the "
          "downpipe";
    }
    // Only answers get parts, five each. For index 9 their ids are m9-r, m9-t0 to m9-t2 and m9-x.
    if (i % 2 == 1) {
      std::vector<Part> parts;
      parts.push_back(Part{.id = id + "-r", .type = PartType::reasoning, .text = "Checking the scope first."});
      for (int t = 0; t < 3; ++t) {
        parts.push_back(Part{.id = id + "-t" + std::to_string(t),
                             .type = PartType::tool,
                             .status = ToolPartState::completed,
                             .tool = ToolPartData{.toolCallId = id + "-c" + std::to_string(t),
                                                  .name = "read",
                                                  .arguments = Json{{"path", "scope.md"}},
                                                  .output = "Scope\nRoof\nGutters"},
                             .metadata = Json{{"duration_ms", 400}}});
      }
      // Copies the content, so this has to come after the list was appended.
      parts.push_back(Part{.id = id + "-x", .type = PartType::text, .text = message.content});
      message.parts = std::move(parts);
    }
    all.push_back(std::move(message));
  }
  return all;
}

}  // namespace tessarel
