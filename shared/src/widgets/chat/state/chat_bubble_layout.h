#pragma once

#include <optional>
#include <string>

#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// What a chat message's bubble shows, decided without a window. A system message is a note and nothing else; any
// role other than "user" draws as the assistant. A side answer (metadata "btw" true) carries its question above and
// a line saying it is not saved below. The user's anchored edits show the instruction, not the message built for the
// agent around it.
struct ChatBubbleLayout {
  static constexpr const char* kSideAnswerFooter = "Side answer — not saved to the conversation";
  static constexpr const char* kCopiedText = "Copied to clipboard";

  bool isNote = false;
  bool isUser = false;
  bool showsAvatar = false;
  // The content is not empty (not trimmed).
  bool showsCopyButton = false;
  std::optional<std::string> sideAnswerHeader;  // "/btw " + the question
  std::optional<std::string> reasoningText;     // the assistant's own reasoning, for the "Thinking" block
  bool showsText = false;
  // What the bubble shows and copies: the content, but of the user's anchored edit only the instruction they typed.
  std::string text;
  std::optional<std::string> timestampText;  // "5 Mar 2024, 15:07" in local time
  // The widget name of the timestamp: "chat_message_timestamp_<id>".
  std::string timestampKey;
};

[[nodiscard]] ChatBubbleLayout chatBubbleLayoutFor(const ChatMessage& message);

}  // namespace tessarel
