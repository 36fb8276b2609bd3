/*
 * Builds a chat session's next state record from the current one plus a set of changes, and gives
 * the text name of a phase. Copying comes first, then each given change is moved over the copy, so
 * the current record stays as it was for those still reading it. Three helpers hold the merge
 * rules: an absent value keeps the field, and a clear flag wins over a value.
 */
#include "shared/src/providers/chat/go_agent_session_state.h"

#include <array>
#include <utility>

namespace tessarel {

namespace {

// The given value, else the current one.
template <class T>
void take(T& field, std::optional<T>& given) {
  if (given) field = std::move(*given);
}
// For shared records a null pointer means "not given", so this overload cannot empty a field; that
// takes a clear flag and takeOrClear.
template <class T>
void take(std::shared_ptr<const T>& field, std::shared_ptr<const T>& given) {
  if (given) field = std::move(given);
}
// None when the flag is set, else as take.
template <class T>
void takeOrClear(T& field, T& given, bool clear) {
  // The flag is tested first: with error = "x" and clearError = true the field ends up none. T is
  // an optional or a shared pointer here, so an optional that holds an empty list still counts as
  // given.
  if (clear) {
    field = T();
  } else if (given) {
    field = std::move(given);
  }
}

}  // namespace

std::string toString(GoAgentSessionPhase phase) {
  static constexpr std::array<const char*, 10> kNames = {
      "idle",  "creatingSession", "sessionCreated", "connectingStream", "streamConnected",
      "ready", "reconnecting",    "disconnected",   "workerOffline",    "sessionError"};
  // The names are found by index, so the table must keep the enum's order: ready is 5 and gives
  // "GoAgentSessionPhase.ready". A value past the table makes at() throw std::out_of_range.
  return std::string("GoAgentSessionPhase.") + kNames.at(static_cast<std::size_t>(phase));
}

GoAgentSessionState GoAgentSessionState::copyWith(GoAgentSessionStateChanges changes) const {
  // A new field needs its own line below; without one, a change given for it is silently dropped.
  GoAgentSessionState next = *this;
  take(next.session, changes.session);
  take(next.messages, changes.messages);
  take(next.isConnected, changes.isConnected);
  take(next.workerConnected, changes.workerConnected);
  take(next.phase, changes.phase);
  take(next.runtimeStatus, changes.runtimeStatus);
  take(next.streamingMessage, changes.streamingMessage);
  // Text, offset and validity flag are taken independently, so a caller that replaces the streamed
  // text must also pass the matching offset or reset the flag.
  take(next.streamFoldOffset, changes.streamFoldOffset);
  take(next.streamFoldValid, changes.streamFoldValid);
  take(next.isStreaming, changes.isStreaming);
  take(next.streamingParts, changes.streamingParts);
  take(next.toolTimelineParts, changes.toolTimelineParts);
  takeOrClear(next.currentReasoning, changes.currentReasoning, changes.clearCurrentReasoning);
  takeOrClear(next.pendingQuestion, changes.pendingQuestion, changes.clearPendingQuestion);
  take(next.agentStatus, changes.agentStatus);
  takeOrClear(next.currentTool, changes.currentTool, changes.clearCurrentTool);
  takeOrClear(next.currentToolContext, changes.currentToolContext, changes.clearCurrentToolContext);
  takeOrClear(next.error, changes.error, changes.clearError);
  take(next.connectionStatus, changes.connectionStatus);
  take(next.currentAgentType, changes.currentAgentType);
  // The field is itself an optional, so take could not deduce one T for both arguments.
  if (changes.tokenUsage) next.tokenUsage = std::move(changes.tokenUsage);
  take(next.llmInputTokens, changes.llmInputTokens);
  take(next.llmOutputTokens, changes.llmOutputTokens);
  take(next.compactionThresholdTokens, changes.compactionThresholdTokens);
  takeOrClear(next.stateMetadata, changes.stateMetadata, changes.clearStateMetadata);
  take(next.isSubagentActive, changes.isSubagentActive);
  takeOrClear(next.subagentTool, changes.subagentTool, changes.clearSubagentTool);
  takeOrClear(next.subagentStatus, changes.subagentStatus, changes.clearSubagentStatus);
  take(next.subagentRuntimeStates, changes.subagentRuntimeStates);
  if (changes.lastSseEventTime) next.lastSseEventTime = std::move(changes.lastSseEventTime);
  take(next.autoAnswer, changes.autoAnswer);
  take(next.stateVersion, changes.stateVersion);
  take(next.stateLoaded, changes.stateLoaded);
  take(next.suggestions, changes.suggestions);
  take(next.queuedMessages, changes.queuedMessages);
  take(next.todos, changes.todos);
  takeOrClear(next.taskLineItems, changes.taskLineItems, changes.clearTaskLineItems);
  takeOrClear(next.plan, changes.plan, changes.clearPlan);
  takeOrClear(next.goal, changes.goal, changes.clearGoal);
  take(next.mcpServers, changes.mcpServers);
  take(next.lspServers, changes.lspServers);
  return next;
}

}  // namespace tessarel
