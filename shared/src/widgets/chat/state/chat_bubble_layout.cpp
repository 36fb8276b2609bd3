/*
 * Turns one chat message into the plain values its bubble is drawn from, using nothing but the
 * message. Notes return early with the defaults for the rest; other messages get each optional
 * part only when its source is present.
 */
#include "shared/src/widgets/chat/state/chat_bubble_layout.h"

#include <utility>

#include "platform/json/json_reader.h"
#include "shared/src/models/anchored_edit_prompt_text.h"
#include "shared/src/widgets/chat/state/chat_message_timestamp.h"

namespace tessarel {
namespace {

// Wire metadata of another type than expected reads as absent, so that one odd message never breaks the transcript.
bool isSideAnswer(const ChatMessage& message) {
  const Json* btw = message.metadata ? findValue(*message.metadata, "btw") : nullptr;
  return btw && btw->is_boolean() && btw->get<bool>();
}

std::string sideAnswerQuestion(const ChatMessage& message) {
  const Json* question = message.metadata ? findValue(*message.metadata, "question") : nullptr;
  return question && question->is_string() ? question->get<std::string>() : std::string();
}

}  // namespace

ChatBubbleLayout chatBubbleLayoutFor(const ChatMessage& message) {
  ChatBubbleLayout layout;
  layout.text = message.content;
  // Returns before the avatar and the timestamp are set, so a note's timestampKey stays empty.
  if (message.isSystem()) {
    layout.isNote = true;
    layout.showsText = true;
    return layout;
  }
  layout.isUser = message.role == "user";
  if (layout.isUser) {
    if (std::optional<std::string> instruction = anchoredEditInstruction(message.content)) {
      layout.text = std::move(*instruction);
    }
  }
  layout.showsAvatar = true;
  // Judged on the stored content rather than layout.text, which may hold just the instruction by
  // now.
  layout.showsCopyButton = !message.content.empty();
  layout.showsText = !message.content.empty();
  // A missing or non-string question still gives a header, "/btw " with nothing after it.
  if (isSideAnswer(message)) layout.sideAnswerHeader = "/btw " + sideAnswerQuestion(message);
  if (!layout.isUser && message.hasReasoning()) layout.reasoningText = message.reasoningText();
  if (message.timestamp) layout.timestampText = chatMessageTimestampText(*message.timestamp);
  layout.timestampKey = "chat_message_timestamp_" + message.id;
  return layout;
}

}  // namespace tessarel
