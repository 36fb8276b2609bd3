// The session controller's handling of its stream's events: what each kind does to the session state, the byte
// fold of the streamed answer, the tool timeline and the events handed to the screen's adapter.

#include <glib.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/agent_event_notices.h"
#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using Type = GoAgentEventType;
using Changes = GoAgentSessionStateChanges;

DateTime nowLocal() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

// The context as the state keeps it: cleared when there is none or it is empty.
void setToolContext(Changes& changes, std::optional<std::string> context) {
  if (context && !context->empty()) {
    changes.currentToolContext = std::move(context);
  } else {
    changes.clearCurrentToolContext = true;
  }
}

// A part without a status counts as unfinished, so partChanges treats it as a tool that is still
// running.
bool isFinished(const std::optional<ToolPartState>& status) {
  return status &&
         (*status == ToolPartState::completed || *status == ToolPartState::error || *status == ToolPartState::blocked);
}

// Works on copies of the state's lists and returns just the fields this part touches, which
// applyEvent publishes in one update. A subagent's detail part goes into the tool timeline alone,
// so it neither appears among the streaming parts nor changes the current tool. Other parts enter
// the streaming parts, and a tool part also enters the timeline.
Changes partChanges(const GoAgentSessionState& state, const Part& part) {
  if (isSubagentDetailPart(part)) {
    std::vector<Part> timeline = state.toolTimelineParts.items();
    upsertToolPart(timeline, part);
    return {.toolTimelineParts = std::move(timeline)};
  }
  // Parts are matched by id, so a newer form of a part replaces the older one in place and keeps
  // its position. With parts a, b, c, a new b gives a, new b, c, while an unknown d goes to the
  // end.
  std::vector<Part> parts = state.streamingParts.items();
  const auto same = std::find_if(parts.begin(), parts.end(), [&part](const Part& p) { return p.id == part.id; });
  if (same != parts.end()) {
    *same = part;
  } else {
    parts.push_back(part);
  }
  Changes changes{.streamingParts = std::move(parts)};
  if (part.type == PartType::reasoning) {
    // A missing text and one of blanks alone are treated alike: both clear the current reasoning,
    // yet the agent status still becomes reasoning below, because the part itself shows what the
    // agent is doing.
    const std::string_view text = trimText(part.text ? std::string_view(*part.text) : std::string_view());
    if (text.empty()) {
      changes.clearCurrentReasoning = true;
    } else {
      changes.currentReasoning = std::string(text);
    }
    changes.agentStatus = AgentStatus::reasoning;
  } else if (part.type == PartType::tool && part.tool) {
    std::vector<Part> timeline = state.toolTimelineParts.items();
    upsertToolPart(timeline, part);
    changes.toolTimelineParts = std::move(timeline);
    // A finished tool clears the name and its context but leaves the agent status as it was. The
    // next status, part or projection moves that on.
    if (isFinished(part.status)) {
      changes.clearCurrentTool = true;
      changes.clearCurrentToolContext = true;
    } else {
      changes.currentTool = part.tool->name;
      setToolContext(changes, extractToolContext(part.tool->name, part.tool->arguments));
      changes.agentStatus = AgentStatus::toolCalling;
    }
  }
  return changes;
}

// A plain tool call sets the status, the name and the context, and adds nothing to the streaming
// parts or the timeline. Those grow from part events, and the timeline also from projections.
Changes toolCallChanges(const ToolPartData& tool) {
  Changes changes{.agentStatus = AgentStatus::toolCalling, .currentTool = tool.name};
  setToolContext(changes, extractToolContext(tool.name, tool.arguments));
  return changes;
}


// Returns none, and so publishes nothing, unless the text parses to a known status and the
// subagent is already in the state. A missing, empty or unrecognised text must not overwrite a
// status that was good.
std::optional<Changes> subagentStatusChanges(const GoAgentSessionState& state, const std::string& id,
                                             const std::optional<std::string>& text, const DateTime& time) {
  if (!text || text->empty()) return std::nullopt;
  const SessionRuntimeStatus status = SessionRuntimeStatus::fromString(*text);
  if (status == SessionRuntimeStatus::unknown) return std::nullopt;
  const auto known = state.subagentRuntimeStates.find(id);
  // A status alone cannot create a subagent. Its entry has to come first, from a background task
  // event or a roster.
  if (known == state.subagentRuntimeStates.end()) return std::nullopt;
  std::map<std::string, SubagentRuntimeState> subagents = state.subagentRuntimeStates;
  // `known` points into the published state, not into the copy, so the old entry stays intact
  // while the copy's entry is replaced.
  subagents.at(id) = known->second.withRuntimeStatus(status, time);
  return Changes{.subagentRuntimeStates = std::move(subagents)};
}

// Finds the subagent a lifecycle event belongs to, merges the event into it or starts a new entry,
// and files the result under its subagent session id. An event that names neither a session nor a
// task is dropped, as there is nothing to match it by.
std::optional<Changes> backgroundTaskChanges(const GoAgentSessionState& state, const GoAgentEvent& event) {
  const std::optional<BackgroundTaskEventKind> kind = event.type.backgroundTaskKind();
  if (!kind || !event.backgroundTask) return std::nullopt;
  const BackgroundTaskEventData& task = *event.backgroundTask;
  if (task.subagentSessionId.empty() && task.taskId.empty()) return std::nullopt;
  std::map<std::string, SubagentRuntimeState> subagents = state.subagentRuntimeStates;
  std::optional<std::string> foundKey;
  // The session id decides when the map has it. Otherwise the task id is looked for among the
  // entries, which finds a subagent whose event brings a session id the map does not know yet. An
  // event with an unknown session id and no task id starts a new entry.
  if (!task.subagentSessionId.empty() && subagents.contains(task.subagentSessionId)) {
    foundKey = task.subagentSessionId;
  } else if (!task.taskId.empty()) {
    for (const auto& [key, subagent] : subagents) {
      if (subagent.backgroundTaskId == task.taskId) {
        foundKey = key;
        break;
      }
    }
  }
  SubagentRuntimeState next = foundKey ? subagents.at(*foundKey).mergeLifecycle(task, *kind, event.timestamp)
                                       : SubagentRuntimeState::fromLifecycle(task, *kind, event.timestamp);
  // Without a session id there is no key to file the entry under.
  if (next.subagentSessionId.empty()) return std::nullopt;
  // The merge can change the session id. An entry found under key "a" by its task, whose merged id
  // is "b", is removed from "a" before it is stored under "b"; otherwise the same subagent would
  // be listed twice.
  if (foundKey && *foundKey != next.subagentSessionId) subagents.erase(*foundKey);
  // The key is copied first because `next` is moved from in the call that follows.
  const std::string key = next.subagentSessionId;
  subagents.insert_or_assign(key, std::move(next));
  return Changes{.subagentRuntimeStates = std::move(subagents)};
}

// Adds a system message for a compaction. Its id is built from the event's time and data, so an
// event whose notice is already in the list returns none, and its token count is not taken again
// either.
std::optional<Changes> compactionChanges(const GoAgentSessionState& state, const GoAgentEvent& event) {
  if (!event.compaction) return std::nullopt;
  const CompactionEventData& data = *event.compaction;
  const std::string id = compactionNoticeId(event.timestamp, data);
  const auto& messages = state.messages.items();
  if (std::any_of(messages.begin(), messages.end(), [&id](const ChatMessage& m) { return m.id == id; })) {
    return std::nullopt;
  }
  std::vector<ChatMessage> next = messages;
  next.push_back(
      ChatMessage{.id = id, .role = "system", .content = formatCompactionMessage(data), .timestamp = event.timestamp});
  Changes changes{.messages = std::move(next)};
  // A count of zero or less is taken as not reported, and the last known input tokens stay.
  if (data.currentContextTokens > 0) changes.llmInputTokens = data.currentContextTokens;
  return changes;
}

// An entry needs an id, since handleMessageRemoved can find it by nothing else. An id already in
// the queue is ignored, so an entry that a queue snapshot brought earlier is not doubled by its
// event.
std::optional<Changes> queuedChanges(const GoAgentSessionState& state, const std::optional<QueuedMessageData>& entry) {
  if (!entry || entry->id.empty()) return std::nullopt;
  const auto& queue = state.queuedMessages.items();
  if (std::any_of(queue.begin(), queue.end(), [&entry](const QueuedMessageData& q) { return q.id == entry->id; })) {
    return std::nullopt;
  }
  std::vector<QueuedMessageData> next = queue;
  next.push_back(*entry);
  logInfo("Message queued via SSE at position " + std::to_string(entry->position), {{"queueId", entry->id}});
  return Changes{.queuedMessages = std::move(next)};
}

// Updates the server with this id or adds it with the given status. Servers are added here as
// their events arrive, so "ready" or "failed" may well be the first that is heard of one.
std::optional<Changes> mcpServerChanges(const GoAgentSessionState& state, const std::optional<std::string>& id,
                                        const std::string& status, std::int64_t toolCount,
                                        std::optional<std::string> error) {
  if (!id || id->empty()) return std::nullopt;
  std::vector<GoAgentMcpServer> servers = state.mcpServers.items();
  const auto known =
      std::find_if(servers.begin(), servers.end(), [&id](const GoAgentMcpServer& s) { return s.serverId == *id; });
  if (known == servers.end()) {
    servers.push_back(GoAgentMcpServer{.serverId = *id, .status = status, .toolCount = toolCount, .error = error});
  } else {
    // This has to be read before the call: `error` is moved from among the arguments, and their
    // order of evaluation is not fixed. Connecting and ready events bring no error and so ask for
    // the old one to be cleared.
    const bool clearError = !error;
    *known = known->copyWith(status, toolCount >= 1 ? std::optional<std::int64_t>(toolCount) : std::nullopt,
                             std::move(error), clearError);
  }
  return Changes{.mcpServers = std::move(servers)};
}

// The counterpart of mcpServerChanges for language servers, which carry a status but no tool count
// or error. An event without a server id changes nothing.
std::optional<Changes> lspServerChanges(const GoAgentSessionState& state, const std::optional<std::string>& id,
                                        const std::string& status) {
  if (!id || id->empty()) return std::nullopt;
  std::vector<GoAgentLspServer> servers = state.lspServers.items();
  const auto known =
      std::find_if(servers.begin(), servers.end(), [&id](const GoAgentLspServer& s) { return s.serverId == *id; });
  if (known == servers.end()) {
    servers.push_back(GoAgentLspServer{.serverId = *id, .status = status});
  } else {
    *known = known->copyWith(status);
  }
  return Changes{.lspServers = std::move(servers)};
}

// Ends the streamed answer: the text, the parts and the current reasoning and tool are emptied,
// and the fold becomes invalid so that a late token is not appended to the empty text. The tool
// timeline is not among the cleared fields and outlives the answer.
Changes completeChanges(const std::optional<std::string>& reason) {
  Changes changes{.streamingMessage = SharedText(),
                  .streamFoldValid = false,
                  .isStreaming = false,
                  .streamingParts = SharedList<Part>(),
                  .clearCurrentReasoning = true,
                  .clearCurrentTool = true,
                  .clearCurrentToolContext = true};
  // A missing reason compares unequal to the literal, so it takes the ordinary branch and is
  // logged as "unknown".
  if (reason == "orchestrator_complete") {
    changes.currentAgentType = "build";
    logInfo("Orchestrator completed, switching to build mode");
  } else {
    logInfo("Agent response complete", {{"finishReason", reason.value_or("unknown")}});
  }
  return changes;
}

}  // namespace

// The entry point for the stream's events. It drops repeats by sequence number, then applies the
// event and turns an exception into a warning, so that one bad event does not end the handling of
// those after it.
void GoAgentSessionController::handleEvent(const GoAgentEvent& event) {
  if (!mounted()) return;
  const bool chatSync = event.type == Type::chatChanged || event.type == Type::chatResetRequired;
  // With 7 as the last number, events 6 and 7 are dropped and 8 is applied. Events without a
  // positive number are always let through, and so are the two chat sync events, which neither
  // obey nor move the counter.
  if (!chatSync && event.sequence > 0) {
    if (lastEventSequence_ >= event.sequence) return;
    // The number is taken before the event is applied, so an event that fails counts as seen and
    // is not applied if it is sent again.
    lastEventSequence_ = event.sequence;
  }
  try {
    applyEvent(event);
  } catch (...) {
    // Each step reads all it needs before it publishes, so an event that cannot be read changes nothing.
    logWarning("Failed to apply SSE event",
               {{"eventType", event.type.toString()}, {"error", describeException(std::current_exception()).text}});
  }
}

// `current` refers to the published state. Each case derives its changes from it first and calls
// update() last, or hands over to a method that reads the state for itself. A helper that returns
// none leads to no update at all.
void GoAgentSessionController::applyEvent(const GoAgentEvent& event) {
  const GoAgentSessionState& current = state();
  switch (event.type) {
    case Type::connected:
      handleConnectedEvent(event);
      break;
    case Type::token:
      foldStreamingDelta(event.content ? std::string_view(*event.content) : std::string_view(), event.streamOffset);
      break;
    case Type::part:
      if (event.part) update(partChanges(current, *event.part));
      break;
    case Type::thinking:
      update({.agentStatus = AgentStatus::reasoning});
      break;
    case Type::toolCall:
      if (event.toolCall) update(toolCallChanges(*event.toolCall));
      break;
    case Type::toolResult:
      handleToolResult(event.toolResult ? *event.toolResult : Json::object());
      break;
    case Type::clearChat:
      update(chatClearChanges());
      break;
    case Type::stateChanged:
      // Once a typed snapshot has been seen on this connection, the legacy diffs are ignored: both
      // describe the same state, and a diff would compete with the snapshots. handleConnectedEvent
      // resets the flag.
      if (typedSnapshotSeen_) break;
      if (event.stateDiff) {
        applyStateDiff(*event.stateDiff, event.stateVersion.value_or(BigInteger()));
      } else {
        // Without a diff the event only says that something changed, so the state is fetched. The
        // fetch is not forced: with a state already loaded at version 12, a notice of version 12
        // starts no request.
        startStateFetch(false, event.stateVersion);
      }
      break;
    case Type::transcriptSnapshot:
    case Type::promptQueueSnapshot:
    case Type::boardSnapshot:
    case Type::subagentsSnapshot:
    case Type::runtimeSnapshot:
      applyTypedSnapshot(event);
      break;
    case Type::chatChanged:
      if (event.payload) handleChatChanged(*event.payload);
      break;
    case Type::chatResetRequired:
      // The reset event makes the client load the durable chat anew instead of continuing from a
      // cursor. The work is bound to `lifetime_`.
      platform::spawn(lifetime_, bootstrapDurableChat(shared_from_this()));
      break;
    case Type::statusChanged:
      // A subagent's id takes precedence. Without one, the status applies to the main session only
      // if the event names the session that is open, so a status meant for another session is
      // ignored.
      if (event.subagentSessionId && !event.subagentSessionId->empty()) {
        if (auto changes = subagentStatusChanges(current, *event.subagentSessionId, event.newStatus, event.timestamp)) {
          update(std::move(*changes));
        }
      } else if (current.session && event.sessionId == current.session->sessionId) {
        handleStatusChanged(event.newStatus);
      }
      break;
    case Type::compaction:
      if (auto changes = compactionChanges(current, event)) update(std::move(*changes));
      break;
    case Type::suggestions:
      if (event.suggestions) update({.suggestions = *event.suggestions});
      break;
    case Type::backgroundTaskCreated:
    case Type::backgroundTaskStarted:
    case Type::backgroundTaskCompleted:
    case Type::backgroundTaskFailed:
    case Type::backgroundTaskCancelled:
    case Type::backgroundTaskEvent:
      if (auto changes = backgroundTaskChanges(current, event)) update(std::move(*changes));
      break;
    case Type::questionAnswered:
      handleQuestionEnded(event, true);
      break;
    case Type::questionTimeout:
      handleQuestionEnded(event, false);
      break;
    case Type::permissionRequest:
      if (!event.permission) {
        logWarning("permission_request event missing payload");
        break;
      }
      // A permission request is turned into a pending question, so it shares the one slot with
      // ordinary questions and replaces whatever was pending there.
      update({.pendingQuestion = std::make_shared<const PendingQuestion>(buildPermissionQuestion(*event.permission))});
      logInfo("Permission request received",
              {{"permissionId", event.permission->id}, {"kind", event.permission->kind}});
      break;
    case Type::permissionResult: {
      const PendingQuestion* pending = current.pendingQuestion.get();
      // The result closes the question only if that is still the permission it answers. A late
      // result for request A leaves a newer request B, or an ordinary question, open.
      if (event.permissionResult && pending && pending->source == PendingQuestionSource::permission &&
          pending->permission && pending->permission->permissionId == event.permissionResult->id) {
        update({.clearPendingQuestion = true});
      }
      break;
    }
    case Type::messageQueued:
      if (auto changes = queuedChanges(current, event.queued)) update(std::move(*changes));
      break;
    case Type::messageDispatched:
    case Type::messageDequeued:
      // Both events mean that the entry has left the queue. An event without queue data passes an
      // empty id, which handleMessageRemoved ignores.
      handleMessageRemoved(event.queued ? event.queued->id : "");
      break;
    case Type::mcpConnecting:
      if (auto changes = mcpServerChanges(current, event.serverId, "connecting", 0, std::nullopt)) {
        update(std::move(*changes));
      }
      break;
    case Type::mcpReady:
      if (auto changes =
              mcpServerChanges(current, event.serverId, "ready", event.toolCount.value_or(0), std::nullopt)) {
        update(std::move(*changes));
      }
      break;
    case Type::mcpFailed:
      if (auto changes = mcpServerChanges(current, event.serverId, "failed", 0, event.serverError)) {
        update(std::move(*changes));
      }
      break;
    case Type::lspInstalling:
    case Type::lspReady:
      if (auto changes =
              lspServerChanges(current, event.serverId, event.type == Type::lspReady ? "ready" : "installing")) {
        update(std::move(*changes));
      }
      break;
    case Type::chatTriggerUpdated:
      if (event.chatTrigger && event.chatTrigger->state) {
        ref()
            .container()
            .notifier(goAgentTriggerAnnouncementProvider(sessionKey_))
            .announce(event.chatTrigger->id, *event.chatTrigger->state);
      }
      break;
    case Type::complete:
      update(completeChanges(event.finishReason));
      break;
    // Unlike a normal completion, an error also empties the tool timeline. The message is added
    // after the update, and only if the event carries an error text.
    case Type::error: {
      logError("Agent error", {{"error", event.error.value_or("unknown")}});
      Changes changes{.streamingMessage = SharedText(),
                      .streamFoldValid = false,
                      .isStreaming = false,
                      .streamingParts = SharedList<Part>(),
                      .toolTimelineParts = SharedList<Part>(),
                      .error = event.error,
                      .clearCurrentReasoning = true};
      update(std::move(changes));
      if (event.error) addSystemMessage("Error: " + *event.error);
      break;
    }
    case Type::heartbeat:
      update({.lastSseEventTime = nowLocal()});
      break;
    case Type::close:
      // With the stream gone nothing reports progress any more, so the session's status and those
      // of its subagents become unknown. Messages, state version and fold are left alone.
      update({.isConnected = false,
              .workerConnected = false,
              .phase = GoAgentSessionPhase::disconnected,
              .runtimeStatus = SessionRuntimeStatus::unknown,
              .subagentRuntimeStates = markSubagentRuntimeStatusesUnknown(current.subagentRuntimeStates)});
      break;
    case Type::question:
      // Open questions come with the projections.
    case Type::stateUpdate:
    case Type::userMessage:
    case Type::todosUpdated:
    case Type::imageAnalysis:
    case Type::assessmentEntityChanged:
      break;
  }
}

// Marks the stream as connected, takes the values the event carries and resets the bookkeeping
// that belongs to one connection. Where the event does not say whether the worker is connected or
// what the session's status is, the current values stay.
void GoAgentSessionController::handleConnectedEvent(const GoAgentEvent& event) {
  const GoAgentSessionState& current = state();
  const bool worker = event.workerConnected.value_or(current.workerConnected);
  Changes changes{.isConnected = true,
                  .workerConnected = worker,
                  .phase = worker ? GoAgentSessionPhase::ready : GoAgentSessionPhase::streamConnected,
                  .runtimeStatus = event.status ? gateRuntimeStatus(*event.status) : current.runtimeStatus,
                  .connectionStatus = SseConnectionStatus::connected,
                  .clearError = true};
  if (event.agentType) changes.currentAgentType = std::string(event.agentType->toJson());
  changes.tokenUsage = event.tokenUsage;
  changes.llmInputTokens = event.lastInputTokens;
  changes.llmOutputTokens = event.lastOutputTokens;
  changes.compactionThresholdTokens = event.compactionThresholdTokens;
  update(std::move(changes));
  if (worker) {
    stopWorkerStatusPoll();
  } else {
    startWorkerStatusPoll();
  }
  // A new connection numbers its events afresh and may speak either protocol.
  lastEventSequence_ = 0;
  // Both flags go back so that legacy diffs count again until a typed snapshot arrives. With a
  // durable chat active the transcript counts as seeded from the start, and the fallback fetch is
  // not scheduled.
  typedSnapshotSeen_ = false;
  transcriptSeeded_ = durableChatActive_;
  if (!durableChatActive_) scheduleLegacyBootstrapFallback();
}

// Appends a token to the streamed text by byte offset, where `offset` is the place at which the
// token begins and streamFoldOffset the place at which the folded text ends. Tokens may arrive
// twice or overlap; a gap, or bytes that do not form valid text, stops the fold and fetches the
// state.
void GoAgentSessionController::foldStreamingDelta(std::string_view text, std::optional<std::int64_t> offset) {
  if (text.empty()) return;
  const GoAgentSessionState& current = state();
  // A token without an offset cannot be placed, so the fold ends here. Nothing is fetched: the
  // text waits for the next projection that says where it ends.
  if (!offset) {
    if (current.streamFoldValid) update({.streamFoldValid = false});
    return;
  }
  // Until a projection seats the fold there is no telling where the text goes.
  if (!current.streamFoldValid) return;
  // With the text folded up to 100, a token at 105 means that bytes 100 to 104 are missing.
  // Appending it would leave a hole in the answer.
  if (*offset > current.streamFoldOffset) {
    update({.streamFoldValid = false});
    startStateFetch(true);
    return;
  }
  const auto length = static_cast<std::int64_t>(text.size());
  // Folded up to 100, a token of 8 bytes at 95 overlaps by 5, so its last 3 bytes are appended and
  // the fold ends at 103. A token of 10 bytes at 90 overlaps by 10 and brings nothing new.
  const std::int64_t overlap = current.streamFoldOffset - *offset;
  if (overlap >= length) return;
  const std::string_view rest = text.substr(static_cast<std::size_t>(overlap));
  // Offsets count bytes, so cutting off the overlap can land inside a multi-byte character. Text
  // that is not valid UTF-8 must not reach the state, and the server's whole text is fetched
  // instead.
  if (!g_utf8_validate_len(rest.data(), rest.size(), nullptr)) {
    update({.streamFoldValid = false});
    startStateFetch(true);
    return;
  }
  update({.streamingMessage = current.streamingMessage.append(rest),
          .streamFoldOffset = *offset + length,
          .streamFoldValid = true,
          .isStreaming = true});
}

// Empties the conversation and what was derived from it. The version goes back to its default and
// stateLoaded to false, so that the next projection or fetch is not turned away as older than the
// cleared state. The invalid fold keeps stray tokens out until a projection seats it.
GoAgentSessionStateChanges GoAgentSessionController::chatClearChanges() {
  return {.messages = SharedList<ChatMessage>(),
          .streamingMessage = SharedText(),
          .streamFoldValid = false,
          .isStreaming = false,
          .streamingParts = SharedList<Part>(),
          .toolTimelineParts = SharedList<Part>(),
          .isSubagentActive = false,
          .subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>(),
          .stateVersion = BigInteger(),
          .stateLoaded = false,
          .todos = SharedList<GoAgentTodoItem>(),
          .taskLineItems = SharedList<GoAgentTaskLineItem>(),
          .clearCurrentReasoning = true,
          .clearPendingQuestion = true,
          .clearCurrentTool = true,
          .clearCurrentToolContext = true,
          .clearError = true,
          .clearStateMetadata = true,
          .clearSubagentTool = true,
          .clearSubagentStatus = true,
          .clearPlan = true};
}

void GoAgentSessionController::handleToolResult(const Json& result) {
  // The name has to be read before the update below, which clears the current tool that serves as
  // the fallback when the result does not name one.
  const Json* named = findValue(result, "name");
  const std::optional<std::string> toolName =
      named && named->is_string() ? std::optional<std::string>(named->get<std::string>()) : state().currentTool;
  update({.clearCurrentTool = true, .clearCurrentToolContext = true});
  // Held as a shared pointer so that the adapter lives through the call even if the controller's
  // own one is replaced meanwhile.
  const std::shared_ptr<const ChatDomainAdapter> current = adapter();
  if (!toolName || !current) return;
  current->onToolCompleted(ref(), *toolName);
  // What the tool changed is the screen's new baseline, not a change to report.
  lastFingerprint_.reset();
}

// An answered id is remembered, so that a runtime snapshot or diff taken before the answer cannot
// bring the question back through takePendingQuestion. A timeout closes the question without
// remembering it.
void GoAgentSessionController::handleQuestionEnded(const GoAgentEvent& event, bool answered) {
  const std::string id = event.question ? event.question->id : "";
  if (answered && !id.empty()) answeredQuestionIds_.insert(id);
  const PendingQuestion* pending = state().pendingQuestion.get();
  // An event without an id closes whichever question is open. With an id it must match, so the end
  // of an earlier question does not close a later one.
  if (pending && (id.empty() || id == pending->id)) update({.clearPendingQuestion = true});
}

// Applies the main session's status. The parsed text passes through gateRuntimeStatus, and the
// gated value, not the raw one, decides everything after it.
void GoAgentSessionController::handleStatusChanged(const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  const SessionRuntimeStatus parsed = SessionRuntimeStatus::fromString(*text);
  if (parsed == SessionRuntimeStatus::unknown) return;
  const SessionRuntimeStatus status = gateRuntimeStatus(parsed);
  Changes changes{.runtimeStatus = status};
  if (status == SessionRuntimeStatus::running) {
    // Running only lifts an idle agent to thinking. A more precise status such as toolCalling or
    // reasoning is left as it is.
    if (state().agentStatus == AgentStatus::idle) changes.agentStatus = AgentStatus::thinking;
  } else {
    changes.agentStatus = AgentStatus::idle;
    changes.clearCurrentTool = true;
    changes.clearCurrentToolContext = true;
    changes.clearCurrentReasoning = true;
  }
  update(std::move(changes));
  // Polled after the update, so that the idle status is already published when the poll starts.
  if (status == SessionRuntimeStatus::idle) pollFingerprintOnceAfterIdle();
}

// Turns a change notice into the cursor for a durable chat sync. An explicit event_cursor that is
// not blank wins and is passed on untrimmed. Failing that, the event revision makes one: revision
// 42 gives "v2:42". With neither, or with a revision below 1, no sync is requested.
void GoAgentSessionController::handleChatChanged(const Json& payload) {
  const Json* revisions = findValue(payload, "projection_revisions");
  if (!revisions || !revisions->is_object()) revisions = findValue(payload, "revisions");
  const ChatSyncRevisions read =
      revisions && revisions->is_object() ? ChatSyncRevisions::fromJson(*revisions) : ChatSyncRevisions{};
  const Json* cursorValue = findValue(payload, "event_cursor");
  std::string cursor;
  if (cursorValue && cursorValue->is_string() && !trimText(cursorValue->get_ref<const std::string&>()).empty()) {
    cursor = cursorValue->get<std::string>();
  } else if (read.event >= 1) {
    cursor = "v2:" + std::to_string(read.event);
  }
  if (!cursor.empty()) platform::spawn(lifetime_, requestDurableChatSync(std::move(cursor)));
}

// Rebuilds the queue without the entry. If nothing was dropped the sizes are equal and the state
// is not published, so a second event for the same entry does nothing.
void GoAgentSessionController::handleMessageRemoved(const std::string& queueId) {
  if (queueId.empty()) return;
  const auto& queue = state().queuedMessages.items();
  std::vector<QueuedMessageData> kept;
  kept.reserve(queue.size());
  std::copy_if(queue.begin(), queue.end(), std::back_inserter(kept),
               [&queueId](const QueuedMessageData& entry) { return entry.id != queueId; });
  if (kept.size() == queue.size()) return;
  update({.queuedMessages = std::move(kept)});
  logInfo("Queued message removed", {{"queueId", queueId}});
}

}  // namespace tessarel
