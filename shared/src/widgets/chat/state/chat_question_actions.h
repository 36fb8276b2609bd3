#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/widgets/chat/state/chat_composer_rules.h"
#include "shared/src/widgets/chat/state/chat_transcript_actions.h"

namespace tessarel {

// The header's and the question card's actions on the session of `sessionKey`, with the same contract as the
// transcript's actions: the container outlives them, and once the context is unmounted they notify nothing.

// Answers the question pending when the answer is given: a permission request resolves with the chosen option,
// its id and the suggested rule; anything else answers. A failure logs "Failed to answer question: ", notifies
// "Failed to send answer: " with the error, keeps the answer for the question (chatQuestionDraftProvider), which the
// session asks again, and then fails with the error, so that the answer control keeps what was typed.
[[nodiscard]] platform::Future<void> answerChatQuestion(platform::ProviderContainer& container, std::string sessionKey,
                                                        std::shared_ptr<ChatTranscriptActionContext> context,
                                                        std::string answer);
// Pause, resume, or, after "Clear goal?" is confirmed, clear the session's goal.
[[nodiscard]] platform::Future<void> runGoalMenuAction(platform::ProviderContainer& container, std::string sessionKey,
                                                       std::shared_ptr<ChatTranscriptActionContext> context,
                                                       GoalMenuAction action);
// Flips auto-answer, only while the stream and a worker are connected (none otherwise: the tap is ignored). The
// controller flips the flag at once and back when the server refuses, so the caller need not wait.
[[nodiscard]] std::optional<platform::Future<void>> toggleChatAutoAnswer(platform::ProviderContainer& container,
                                                                         const std::string& sessionKey);

[[nodiscard]] ChatTranscriptQuestion clearGoalQuestion();

}  // namespace tessarel
