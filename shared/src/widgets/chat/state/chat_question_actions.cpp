/*
 * Runs the question card's and goal menu's actions against the session controller that the
 * container holds for a session key. Answering and the goal actions are coroutines that take key
 * and context by value, so both stay valid across each wait; the container is held by reference
 * and must outlive them. An answer's outcome also updates the question draft of the same key,
 * which is how a failed answer reaches the next card.
 */
#include "shared/src/widgets/chat/state/chat_question_actions.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/widgets/chat/state/chat_question_draft.h"

namespace tessarel {

ChatTranscriptQuestion clearGoalQuestion() {
  return {.title = "Clear goal?", .message = "This will clear the active goal and task list.", .confirmLabel = "Clear"};
}

platform::Future<void> answerChatQuestion(platform::ProviderContainer& container, std::string sessionKey,
                                          std::shared_ptr<ChatTranscriptActionContext> context, std::string answer) {
  GoAgentSessionController& session = container.notifier(goAgentSessionControllerProvider(sessionKey));
  // Read before the first wait: the shared pointer holds on to this question, and its id ties the
  // draft to it even if another question is pending by the time the call ends.
  const std::shared_ptr<const PendingQuestion> pending = container.read(goAgentPendingQuestionProvider(sessionKey));
  // The call below moves the answer away, and a failure still needs its text.
  const std::string given = answer;
  // A throw before a future exists becomes a failed future, so both kinds of failure go through
  // the one error path below.
  platform::Future<void> answering = [&] {
    try {
      if (pending && pending->source == PendingQuestionSource::permission && pending->permission) {
        const std::string& rule = pending->permission->suggestedRule;
        // An empty suggested rule is passed as no rule.
        return session.resolvePermission(std::move(answer), pending->permission->permissionId,
                                         rule.empty() ? std::nullopt : std::optional<std::string>(rule));
      }
      return session.answerQuestion(std::move(answer));
    } catch (...) {
      return platform::Future<void>::failed(std::current_exception());
    }
  }();
  const std::exception_ptr error = co_await platform::failureOf(std::move(answering));
  ChatQuestionDraftController& draft = container.notifier(chatQuestionDraftProvider(sessionKey));
  if (error) {
    const std::string text = describeException(error).text;
    logError("Failed to answer question: " + text);
    // Kept whether or not the view is still mounted; only the notice depends on that.
    if (pending) draft.keep(pending->id, given);
    if (context->mounted()) context->notifyError("Failed to send answer: " + text);
    std::rethrow_exception(error);
  }
  // Clears only a draft for this question, so an answer kept for another one survives.
  if (pending && draft.answerTo(pending->id)) draft.clear();
}

platform::Future<void> runGoalMenuAction(platform::ProviderContainer& container, std::string sessionKey,
                                         std::shared_ptr<ChatTranscriptActionContext> context, GoalMenuAction action) {
  GoAgentSessionController& session = container.notifier(goAgentSessionControllerProvider(sessionKey));
  switch (action) {
    case GoalMenuAction::pause:
      co_await session.pauseGoal();
      co_return;
    case GoalMenuAction::resume:
      co_await session.resumeGoal();
      co_return;
    case GoalMenuAction::clear:
      break;
  }
  platform::Future<bool> asking = context->confirm(clearGoalQuestion());
  const bool confirmed = co_await asking;
  // The view may go away while the question is open, and a confirmation that comes after that
  // clears nothing.
  if (!confirmed || !context->mounted()) co_return;
  // Looked up again after the wait, not taken from the reference obtained before it.
  co_await container.notifier(goAgentSessionControllerProvider(sessionKey)).clearGoal();
}

std::optional<platform::Future<void>> toggleChatAutoAnswer(platform::ProviderContainer& container,
                                                           const std::string& sessionKey) {
  const GoAgentSessionState& state = container.read(goAgentSessionControllerProvider(sessionKey));
  if (!state.isConnected || !state.workerConnected) return std::nullopt;
  return container.notifier(goAgentSessionControllerProvider(sessionKey)).toggleAutoAnswer();
}

}  // namespace tessarel
