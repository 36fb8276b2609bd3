/*
 * Maps the composer's state to the texts, visibility flags and menu entries its views show. The
 * functions are independent and keep no state, so a view can call them again on any change and get
 * the same result for the same input. Where several conditions compete, the order of the tests
 * sets the priority.
 */
#include "shared/src/widgets/chat/state/chat_composer_rules.h"

#include <algorithm>
#include <variant>

#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/services/chat/error_message_formatter.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"

namespace tessarel {
namespace {

constexpr const char* kConditionMoved = "The trigger condition has already been reached or changed.";

// Gathers the call operators of several lambdas into one visitor, so std::visit picks the lambda
// by the type held. An alternative added to the variant without a matching lambda stops the build
// instead of going unlabelled.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

}  // namespace

std::string chatDeliveryLabel(const ChatDeliverySelection& delivery) {
  return std::visit(Overloaded{
                        [](const ChatDeliveryImmediate&) { return std::string("Send now"); },
                        [](const ChatDeliveryAfterCurrentTurn&) { return std::string("After current turn"); },
                        [](const ChatDeliveryFileIndex&) { return std::string("After every file is indexed"); },
                        [](const ChatDeliveryDelay& each) {
                          return "In " + std::to_string(each.delay.value) + " " + std::string(each.delay.unit.unit());
                        },
                    },
                    delivery);
}

bool isSendNow(const ChatDeliverySelection& delivery) {
  return std::holds_alternative<ChatDeliveryImmediate>(delivery);
}

std::string chatAttachTooltip(bool questionPending, ChatPanelMode mode) {
  // The pending question outranks the mode, so the tooltip explains why attaching has to wait.
  if (questionPending) return "Answer the question first";
  return mode == ChatPanelMode::document ? "Attach images or files" : "Attach images";
}

std::string chatComposerHint(const std::optional<std::string>& inlineSuggestion, bool questionPending,
                             bool isProcessing, ChatPanelMode mode) {
  if (inlineSuggestion) return *inlineSuggestion;
  if (questionPending) return "Please answer the question above...";
  if (isProcessing) return "Type the next message...";
  if (mode == ChatPanelMode::document) return "Ask about the documents...";
  return "Ask a question...";
}

std::optional<double> slashListScrollTarget(double maxExtent, std::size_t row, std::size_t count) {
  // Fewer than two rows would make the divisor below zero or, with an empty list, wrap around, as
  // count is unsigned.
  if (maxExtent <= 0 || count < 2) return std::nullopt;
  // With an extent of 300 and 5 rows, row 2 gives 150 and row 4 gives 300; a row past the end is
  // held at 300.
  return std::clamp(maxExtent * static_cast<double>(row) / static_cast<double>(count - 1), 0.0, maxExtent);
}

bool chatCompactionOffered(bool compactionDue, bool questionPending, bool isProcessing, bool isCompacting) {
  // The last term hides the control only when processing is not the compaction itself: processing
  // alone hides it, processing with compacting keeps it.
  return compactionDue && !questionPending && !(isProcessing && !isCompacting);
}

std::string chatCompactionLabel(bool isCompacting) { return isCompacting ? "Compacting chat..." : "Compact chat"; }

bool anyColleagueRunning(const std::vector<PeerSession>& sessions) {
  return std::ranges::any_of(sessions, [](const PeerSession& session) {
    // Both are needed: an active session that is idle does not count, nor does a running status on
    // an inactive one.
    return session.isActive && session.status == SessionRuntimeStatus::running;
  });
}

bool chatTriggersHighlighted(std::size_t activeCount, const ChatDeliverySelection& delivery) {
  // A chosen later delivery highlights the control even with no active triggers.
  return activeCount > 0 || !isSendNow(delivery);
}

std::string chatTriggerButtonLabel(std::size_t activeCount) {
  if (activeCount == 0) return "Message triggers";
  return "Message triggers (" + std::to_string(activeCount) + " active)";
}

std::string chatTriggerAccessibleLabel(std::size_t activeCount) {
  if (activeCount == 0) return "Message triggers";
  return "Message triggers, " + std::to_string(activeCount) + " active";
}

ChatSendControls chatSendControls(bool isProcessing, bool hasInputText) {
  if (!isProcessing) return {true, "Send", false};
  // Without text the send button is hidden and its tooltip empty, leaving only the stop button.
  return {hasInputText, hasInputText ? "Send after current turn" : "", true};
}

std::string chatDeliveryErrorMessage(const std::exception_ptr& error) {
  // The conflict is tested first because it has its own wording; other errors go to the general
  // trigger text.
  return isTriggerConflict(error) ? kConditionMoved : chatTriggerErrorText(error);
}

std::optional<std::string> goalProgressText(const GoAgentGoalSummary& goal) {
  // A goal without steps has no progress, which avoids showing "0/0"; goalMenuStatusLine then
  // shows the status alone.
  if (goal.total < 1) return std::nullopt;
  return std::to_string(goal.completed) + "/" + std::to_string(goal.total);
}

std::string goalChipTitle(const GoAgentGoalSummary& goal) { return goal.objective.empty() ? "Goal" : goal.objective; }

std::string goalMenuStatusLine(const GoAgentGoalSummary& goal) {
  const std::optional<std::string> progress = goalProgressText(goal);
  return progress ? goal.status + " · " + *progress : goal.status;
}

std::vector<GoalMenuEntry> goalMenuEntries(const GoAgentGoalSummary& goal) {
  std::vector<GoalMenuEntry> entries;
  // A goal that is neither active nor paused gets only the "Clear" entry.
  if (goal.isActive()) entries.push_back({GoalMenuAction::pause, "Pause"});
  if (goal.isPaused()) entries.push_back({GoalMenuAction::resume, "Resume"});
  entries.push_back({GoalMenuAction::clear, "Clear"});
  return entries;
}

std::string autoAnswerTooltip(bool on) {
  return on ? "Auto-answer ON: questions answered automatically" : "Auto-answer OFF: questions require manual response";
}

}  // namespace tessarel
