#pragma once

#include <map>
#include <optional>
#include <string>

namespace tessarel {

// What a workspace route asks of the chat: open it, and which of the agent's clarification questions to focus. A
// value; read from the route's query parameters "chat" and "question".
struct AssessmentChatIntent {
  bool openChat = false;
  // Never empty and never with blanks around it.
  std::optional<std::string> questionId;

  // "chat" of exactly "1" or "true" opens the chat; a "question" (trimmed, not empty) names the question and opens
  // the chat too. None when neither is given.
  [[nodiscard]] static std::optional<AssessmentChatIntent> fromQueryParameters(
      const std::map<std::string, std::string>& query);

  [[nodiscard]] bool isEmpty() const { return !openChat && !questionId; }
  // "AssessmentChatIntent(openChat: true, questionId: q7)"; an absent question prints as "null".
  [[nodiscard]] std::string toString() const;

  friend bool operator==(const AssessmentChatIntent&, const AssessmentChatIntent&) = default;
};

}  // namespace tessarel
