#pragma once

#include <string>
#include <vector>

#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// The local message builders of a chat session's host (the session controller): notes of the client's own and the
// answers to side questions, which the server does not keep in the conversation. The host gives the session's
// current messages and publishes the new list. A built message's id is the clock's milliseconds since the epoch,
// "_", and a uniform draw from 0 to 999,998 of ChatRandomSource::localMessageIds(). Main loop only.
class ChatMessageMixin {
 public:
  virtual ~ChatMessageMixin() = default;

  // Appends a "system" message with the text, stamped now in local time, without metadata or parts.
  void addSystemMessage(std::string text);
  // Appends the answer as an "assistant" message whose metadata is {"btw": true, "question": the question}.
  void addSideAnswer(std::string question, std::string answer);

 protected:
  [[nodiscard]] virtual std::vector<ChatMessage> currentMessages() const = 0;
  virtual void updateMessages(std::vector<ChatMessage> messages) = 0;

 private:
  void append(ChatMessage message);
};

}  // namespace tessarel
