/*
 * Reads a chat intent out of a route's query parameters and prints an intent as text.
 */
#include "app/screens/assessments/assessment_chat_intent.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::optional<AssessmentChatIntent> AssessmentChatIntent::fromQueryParameters(
    const std::map<std::string, std::string>& query) {
  const auto chat = query.find("chat");
  const bool chatFlag = chat != query.end() && (chat->second == "1" || chat->second == "true");
  std::optional<std::string> question;
  if (const auto given = query.find("question"); given != query.end()) {
    const std::string_view trimmed = trimText(given->second);
    // A question made of blanks counts as not given, so by itself it yields no intent.
    if (!trimmed.empty()) question = std::string(trimmed);
  }
  if (!chatFlag && !question) return std::nullopt;
  // A query with only "question" set to " q7 " gives openChat true and questionId "q7".
  return AssessmentChatIntent{.openChat = true, .questionId = std::move(question)};
}

std::string AssessmentChatIntent::toString() const {
  return std::string("AssessmentChatIntent(openChat: ") + (openChat ? "true" : "false") +
         ", questionId: " + questionId.value_or("null") + ")";
}

}  // namespace tessarel
