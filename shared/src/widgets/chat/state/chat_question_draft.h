#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// What the user answered to a question whose answer did not get through: the question comes back, and its card,
// made anew for it, shows the answer to send again. One per session key; it outlives its views.
struct ChatQuestionDraft {
  std::string questionId;
  std::string answer;
};

class ChatQuestionDraftController : public platform::Notifier<std::optional<ChatQuestionDraft>> {
 public:
  explicit ChatQuestionDraftController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

  [[nodiscard]] std::optional<ChatQuestionDraft> build() override { return std::nullopt; }

  void keep(std::string questionId, std::string answer) {
    setState(ChatQuestionDraft{std::move(questionId), std::move(answer)});
  }
  void clear() { setState(std::nullopt); }
  // The kept answer to that question, else none.
  [[nodiscard]] std::optional<std::string> answerTo(const std::string& questionId) const {
    const std::optional<ChatQuestionDraft>& draft = state();
    if (!draft || draft->questionId != questionId) return std::nullopt;
    return draft->answer;
  }

 private:
  std::string sessionKey_;
};

// "chatQuestionDraftProvider(<key>)"; kept while unwatched.
extern const platform::NotifierProviderFamily<ChatQuestionDraftController, std::string> chatQuestionDraftProvider;

}  // namespace tessarel
