// The session controller's view of the server's own state: the GET-state buffer, the typed snapshots of the stream
// and the legacy state diffs. Each is versioned, none may put an older view over a newer one, and none may move the
// streamed text behind what the client already shows.

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/providers/chat/chat_transcript_reconcile.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using namespace std::chrono_literals;
using Changes = GoAgentSessionStateChanges;
using Subagents = std::map<std::string, SubagentRuntimeState>;

// How long a new connection may go without a transcript before the state is fetched the legacy
// way.
constexpr platform::Clock::Duration kLegacyBootstrapDelay = 1s;

DateTime goAgentSessionControllerProjectionsNowLocal() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

// The server's streamed text as a projection shows it: the text, and the byte offset at which it ends.
struct StreamingProjection {
  std::optional<std::int64_t> offset;
  std::string text;
};

// The version a typed snapshot brings: the current one when it has none; none when it is older than the current
// one, unless it is a baseline that restarts the count.
std::optional<BigInteger> projectionVersion(const Json& snapshot, const BigInteger& current) {
  const Json* value = findValue(snapshot, "state_version");
  // A snapshot without a numeric version is let through and leaves the state's version unchanged.
  if (!value || !value->is_number()) return current;
  BigInteger version = BigInteger::fromJson(*value, "state_version");
  // The baseline is looked at before the comparison. At version 40, a snapshot of version 3 is
  // refused, but the same one marked as a baseline is taken and sets the count back to 3.
  if (readBool(snapshot, "baseline").value_or(false)) return version;
  // Only a strictly older version is refused. An equal one passes, because several snapshots of
  // different kinds may share a version.
  if (version < current) return std::nullopt;
  return version;
}

// None without "streaming_text", and when the server is behind the text the client already folded.
std::optional<StreamingProjection> readStreamingProjection(const Json& map, const GoAgentSessionState& state) {
  if (!map.contains("streaming_text")) return std::nullopt;
  const std::optional<std::int64_t> offset = readTruncatedInt(map, "streaming_text_offset");
  // Folded up to 120, a projection that ends at 100 is refused and one at 120 or later is taken.
  // Without an offset, or with an invalid fold, there is nothing to compare and the text is taken.
  if (offset && state.streamFoldValid && *offset < state.streamFoldOffset) return std::nullopt;
  return StreamingProjection{.offset = offset, .text = readString(map, "streaming_text").value_or("")};
}

// The current text when it says the same, so that later tokens go on extending its buffer.
SharedText streamingTextFor(const SharedText& current, std::string text) {
  return current == text ? current : SharedText(std::move(text));
}

// Token events may continue the text exactly when the projection says where it ends.
void seatStreamFold(Changes& changes, const std::optional<std::int64_t>& offset) {
  if (offset) changes.streamFoldOffset = *offset;
  // Without an offset the fold turns invalid even if it was valid before: the new text's end is
  // unknown, and a token could land in the wrong place.
  changes.streamFoldValid = offset.has_value();
}

// A GET state's text replaces the local one unless the local fold is valid and ahead of it.
bool adoptAuthoritativeStream(const std::optional<std::int64_t>& offset, const GoAgentSessionState& state) {
  // Folded up to 80, a state that ends at 60 leaves the local text alone, while one at 80 or 95
  // replaces it. A state without an offset replaces it as well, and seatStreamFold then marks the
  // fold invalid.
  return !offset || !state.streamFoldValid || *offset >= state.streamFoldOffset;
}

// An agent cannot be busy in a session that is not running, so whatever status the projection
// claims becomes idle there.
AgentStatus agentStatusForSessionStatus(SessionRuntimeStatus runtime, AgentStatus agentStatus) {
  return runtime == SessionRuntimeStatus::running ? agentStatus : AgentStatus(AgentStatus::idle);
}

// The roster's subagents in the state's form, each merged with what the client knew of it; subagents missing from
// the roster are gone. Without a roster, the states as they are.
Subagents mergeRosterRuntimeStates(const std::optional<std::vector<SubagentRosterEntry>>& roster,
                                   const Subagents& current) {
  // No roster and an empty roster differ: the first keeps every known subagent, the second removes
  // them all.
  if (!roster) return current;
  const DateTime now = goAgentSessionControllerProjectionsNowLocal();
  Subagents merged;
  for (const SubagentRosterEntry& entry : *roster) {
    // The map is keyed by session id, so an entry without one cannot be stored.
    if (entry.subagentSessionId.empty()) continue;
    SubagentRuntimeState fromRoster = entry.toRuntimeState(now);
    const auto known = current.find(entry.subagentSessionId);
    // The order matters: the known state is the one merged into and the roster entry is the
    // authority. A session id that appears twice in the roster ends up with the later entry.
    merged.insert_or_assign(entry.subagentSessionId, known == current.end()
                                                         ? std::move(fromRoster)
                                                         : known->second.mergeAuthoritativeSnapshot(fromRoster));
  }
  return merged;
}

// The object elements of a list, each read by T::fromJson; empty for a value that is no list.
template <class T>
std::vector<T> objectEntries(const Json* list) {
  std::vector<T> entries;
  if (!list || !list->is_array()) return entries;
  entries.reserve(list->size());
  for (const Json& element : *list) {
    // Elements that are not objects are skipped without an error, unlike in messageList, which
    // throws. An object that T::fromJson cannot read still makes the whole list fail.
    if (element.is_object()) entries.push_back(T::fromJson(element));
  }
  return entries;
}

// Every element must be a message object: a list that holds anything else cannot be read.
std::vector<ClientMessage> messageList(const Json& list) {
  // The exception leaves applyStateDiff before its update and is caught in handleEvent, so a diff
  // with an unreadable message list changes nothing at all.
  if (!list.is_array()) throw JsonTypeError("messages", "array", jsonTypeName(list));
  std::vector<ClientMessage> messages;
  messages.reserve(list.size());
  for (const Json& element : list) messages.push_back(ClientMessage::fromJson(expectObject(element, "messages")));
  return messages;
}

// A text field that a projection clears when it has none or an empty one.
void takeText(std::optional<std::string>& field, bool& clear, std::optional<std::string> value) {
  if (value && !value->empty()) {
    field = std::move(value);
  } else {
    clear = true;
  }
}

// Sets the pending question, or clears it when there is none or when it was answered here already.
// That check keeps a projection made before the answer arrived from opening the question again. A
// value that is not an object throws.
void takePendingQuestion(Changes& changes, const Json* value, const std::unordered_set<std::string>& answered) {
  if (value) {
    PendingQuestion question = PendingQuestion::fromJson(expectObject(*value, "pending_question"));
    if (!answered.contains(question.id)) {
      changes.pendingQuestion = std::make_shared<const PendingQuestion>(std::move(question));
      return;
    }
  }
  changes.clearPendingQuestion = true;
}

void takeStateMetadata(Changes& changes, const Json& map) {
  const Json* metadata = findValue(map, "state_metadata");
  // Three cases: no metadata clears the stored one, an object replaces it, and any other kind of
  // value leaves it untouched.
  if (!metadata) {
    changes.clearStateMetadata = true;
  } else if (metadata->is_object()) {
    changes.stateMetadata = *metadata;
  }
}

// The counts a runtime projection carries; each kept when absent.
void takeTokens(Changes& changes, const Json& map) {
  if (const Json* usage = findValue(map, "token_usage"); usage && usage->is_object()) {
    changes.tokenUsage = tokenUsageOf(*usage);
  }
  changes.llmInputTokens = nullableIntFromJson(findValue(map, "llm_input_tokens"));
  changes.llmOutputTokens = nullableIntFromJson(findValue(map, "llm_output_tokens"));
  changes.compactionThresholdTokens = nullableIntFromJson(findValue(map, "compaction_threshold_tokens"));
}

// A projection without a current tool does not end the tool that runs here: the server reports the tool's end
// separately, and a projection may be taken before it saw the tool start.
void takeCurrentTool(Changes& changes, const GoAgentSessionState& current, SessionRuntimeStatus runtime,
                     AgentStatus projected, const std::optional<std::string>& tool, bool clearsContext) {
  // All of it must hold: the session runs, the agent is calling a tool, and that tool has a name.
  // If the session has stopped, a projection without a tool does end it.
  const bool toolRunsHere = runtime == SessionRuntimeStatus::running &&
                            current.agentStatus == AgentStatus::toolCalling && current.currentTool &&
                            !current.currentTool->empty();
  // Returning here leaves the agent status untouched as well. Otherwise the tool would stay while
  // the status moved off toolCalling.
  if (toolRunsHere && (!tool || tool->empty())) return;
  changes.agentStatus = projected;
  if (tool && !tool->empty()) {
    changes.currentTool = tool;
  } else {
    changes.clearCurrentTool = true;
    // The caller decides whether the context goes with the tool: a full state clears it, a diff
    // leaves it in place.
    changes.clearCurrentToolContext = clearsContext;
  }
}

// A found text always replaces the current reasoning. When there is none, the old one is cleared
// only if the caller says that its absence means something.
void takeReasoning(Changes& changes, std::optional<std::string> reasoning, bool clearWithout) {
  if (reasoning) {
    changes.currentReasoning = std::move(reasoning);
  } else if (clearWithout) {
    changes.clearCurrentReasoning = true;
  }
}

// The board comes whole, so a list that is missing from the snapshot becomes an empty one, and a
// missing plan is cleared rather than kept. An outdated snapshot returns none.
std::optional<Changes> boardSnapshotChanges(const GoAgentSessionState& current, const Json& snapshot) {
  std::optional<BigInteger> version = projectionVersion(snapshot, current.stateVersion);
  if (!version) return std::nullopt;
  Changes changes{.stateVersion = std::move(version),
                  .todos = objectEntries<GoAgentTodoItem>(findValue(snapshot, "todos")),
                  .taskLineItems = objectEntries<GoAgentTaskLineItem>(findValue(snapshot, "taskLineItems"))};
  if (const Json* plan = findValue(snapshot, "plan"); plan && plan->is_object()) {
    changes.plan = std::make_shared<const GoAgentPlanSummary>(GoAgentPlanSummary::fromJson(*plan));
  } else {
    changes.clearPlan = true;
  }
  return changes;
}

// The snapshot replaces the whole queue. A missing or malformed item list therefore empties it,
// including entries that messageQueued events had added.
std::optional<Changes> promptQueueSnapshotChanges(const GoAgentSessionState& current, const Json& snapshot) {
  std::optional<BigInteger> version = projectionVersion(snapshot, current.stateVersion);
  if (!version) return std::nullopt;
  const Json* items = findValue(snapshot, "items");
  return Changes{.stateVersion = std::move(version),
                 .queuedMessages = items && items->is_array() ? QueuedMessageData::listFromJson(*items)
                                                              : std::vector<QueuedMessageData>()};
}

// The items always reach the merge as a roster, even when the list is missing, so a snapshot
// without items removes the known subagents.
std::optional<Changes> subagentsSnapshotChanges(const GoAgentSessionState& current, const Json& snapshot) {
  std::optional<BigInteger> version = projectionVersion(snapshot, current.stateVersion);
  if (!version) return std::nullopt;
  return Changes{.subagentRuntimeStates = mergeRosterRuntimeStates(
                     objectEntries<SubagentRosterEntry>(findValue(snapshot, "items")), current.subagentRuntimeStates),
                 .stateVersion = std::move(version)};
}

// The whole state as the server holds it, over `current`.
Changes stateBufferChanges(const GoAgentSessionState& current, const SessionStateBuffer& buffer,
                           SessionRuntimeStatus runtime) {
  // Decided once and used twice: the same answer picks the text here and seats the fold at the
  // end. Seating the offset of a text that was not adopted would make the next tokens land at the
  // wrong place.
  const bool adopt = adoptAuthoritativeStream(buffer.streamingTextOffset, current);
  SharedText text = adopt ? streamingTextFor(current.streamingMessage, buffer.streamingText) : current.streamingMessage;
  // Messages are reconciled with the local ones instead of replacing them outright, while the
  // streaming parts are dropped and the tool timeline is rebuilt from the server's messages alone.
  Changes changes{.messages = reconcileChatMessages(buffer.messages, current.messages.items()),
                  .runtimeStatus = runtime,
                  .isStreaming = !text.empty(),
                  .streamingParts = SharedList<Part>(),
                  .toolTimelineParts = toolTimelineFromMessages(buffer.messages),
                  .currentAgentType = buffer.agentType,
                  .tokenUsage = buffer.tokenUsage,
                  .llmInputTokens = buffer.lastInputTokens,
                  .llmOutputTokens = buffer.lastOutputTokens,
                  .compactionThresholdTokens = buffer.compactionThresholdTokens,
                  .isSubagentActive = buffer.subagentActive,
                  .autoAnswer = buffer.autoAnswer,
                  .stateVersion = std::max(buffer.version, current.stateVersion),
                  .stateLoaded = true,
                  .clearStateMetadata = true};
  if (buffer.pendingQuestion) {
    changes.pendingQuestion = std::make_shared<const PendingQuestion>(*buffer.pendingQuestion);
  } else {
    changes.clearPendingQuestion = true;
  }
  takeCurrentTool(changes, current, runtime,
                  agentStatusForSessionStatus(runtime, AgentStatus::fromString(buffer.agentStatus)), buffer.currentTool,
                  true);
  takeText(changes.error, changes.clearError, buffer.error);
  // The old reasoning is cleared only when the session has stopped and no text is shown. While an
  // answer is under way, the reasoning that parts brought may not be in the server's messages yet.
  takeReasoning(changes, latestReasoningText(buffer.messages),
                runtime != SessionRuntimeStatus::running && text.empty());
  // The text is moved away only here, after isStreaming and the reasoning above have looked at
  // whether it is empty.
  changes.streamingMessage = std::move(text);
  takeText(changes.subagentTool, changes.clearSubagentTool, buffer.subagentTool);
  takeText(changes.subagentStatus, changes.clearSubagentStatus, buffer.subagentStatus);
  if (buffer.todos) changes.todos = *buffer.todos;
  if (buffer.taskLineItems) {
    changes.taskLineItems = *buffer.taskLineItems;
  } else {
    changes.clearTaskLineItems = true;
  }
  if (buffer.plan) {
    // The plan belongs to the board. Its absence counts only when the state brings at least one of
    // the board's lists; with neither of them the current plan stays.
    changes.plan = std::make_shared<const GoAgentPlanSummary>(*buffer.plan);
  } else if (buffer.todos || buffer.taskLineItems) {
    changes.clearPlan = true;
  }
  if (buffer.goal) {
    changes.goal = std::make_shared<const GoAgentGoalSummary>(*buffer.goal);
  } else {
    changes.clearGoal = true;
  }
  // A state without a roster keeps the known subagents, and one with a roster drops those it does
  // not name.
  changes.subagentRuntimeStates = mergeRosterRuntimeStates(buffer.subagents, current.subagentRuntimeStates);
  if (buffer.pendingMessages) changes.queuedMessages = *buffer.pendingMessages;
  // When the local text was kept its fold is kept with it, so tokens go on from the local offset.
  if (adopt) seatStreamFold(changes, buffer.streamingTextOffset);
  return changes;
}

}  // namespace

// Records that this connection speaks the typed protocol, which makes applyEvent ignore
// stateChanged from then on. Only a transcript also cancels the legacy fallback; the other
// snapshots bring no messages, so the fetch must still run if no transcript follows.
void GoAgentSessionController::noteTypedSnapshot(bool transcript) {
  typedSnapshotSeen_ = true;
  if (!transcript) return;
  transcriptSeeded_ = true;
  legacyBootstrapTimer_.cancel();
}

void GoAgentSessionController::scheduleLegacyBootstrapFallback() {
  // A reconnect may come before the previous timer has fired. Cancelling it first leaves one
  // fallback pending, counted from the latest connection.
  legacyBootstrapTimer_.cancel();
  // The timer holds a weak reference, so that a waiting fallback does not keep a closed controller
  // alive. When it fires, the controller must still exist, be mounted and have seen no transcript.
  const std::weak_ptr<GoAgentSessionController> weak = weak_from_this();
  legacyBootstrapTimer_ = platform::Clock::current().timer(kLegacyBootstrapDelay, [weak] {
    const Self self = weak.lock();
    if (self && self->mounted() && !self->transcriptSeeded_) self->startStateFetch(true);
  });
}

// Sends each kind of snapshot to its reader. The transcript and runtime readers publish for
// themselves; the other three return their changes, which are published at the end, or none when
// the snapshot is outdated.
void GoAgentSessionController::applyTypedSnapshot(const GoAgentEvent& event) {
  // Noted before the payload and version are checked: even an empty or outdated snapshot shows
  // which protocol the server speaks.
  noteTypedSnapshot(event.type == GoAgentEventType::transcriptSnapshot);
  if (!event.payload) return;
  const Json& snapshot = expectObject(*event.payload, "payload");
  std::optional<Changes> changes;
  switch (event.type) {
    case GoAgentEventType::transcriptSnapshot:
      applyTranscriptSnapshot(snapshot);
      return;
    case GoAgentEventType::runtimeSnapshot:
      applyRuntimeSnapshot(snapshot);
      return;
    case GoAgentEventType::boardSnapshot:
      changes = boardSnapshotChanges(state(), snapshot);
      break;
    case GoAgentEventType::promptQueueSnapshot:
      changes = promptQueueSnapshotChanges(state(), snapshot);
      break;
    case GoAgentEventType::subagentsSnapshot:
      changes = subagentsSnapshotChanges(state(), snapshot);
      break;
    default:
      return;
  }
  if (changes) update(std::move(*changes));
}

// Applies the session's status, pending question, streamed text and token counts in one update.
// Messages, board, queue and subagents come in their own snapshots and are not touched. Everything
// is read before the update, so a field that throws leaves the state as it was.
void GoAgentSessionController::applyRuntimeSnapshot(const Json& snapshot) {
  const GoAgentSessionState& current = state();
  std::optional<BigInteger> version = projectionVersion(snapshot, current.stateVersion);
  if (!version) return;
  Changes changes{.stateVersion = std::move(version), .stateLoaded = true};
  const Json* question = findValue(snapshot, "pending_question");
  // Anything but an object is passed as no question, so a malformed value clears the pending
  // question instead of failing the snapshot.
  takePendingQuestion(changes, question && question->is_object() ? question : nullptr, answeredQuestionIds_);
  const std::optional<StreamingProjection> projection = readStreamingProjection(snapshot, current);
  SharedText text =
      projection ? streamingTextFor(current.streamingMessage, projection->text) : current.streamingMessage;
  const AgentStatus projected = AgentStatus::fromString(readString(snapshot, "agent_status"));
  takeText(changes.currentTool, changes.clearCurrentTool, readString(snapshot, "current_tool"));
  takeText(changes.error, changes.clearError, readString(snapshot, "error"));
  changes.currentAgentType = readString(snapshot, "agent_type");
  takeTokens(changes, snapshot);
  takeStateMetadata(changes, snapshot);
  changes.autoAnswer = readBool(snapshot, "auto_answer");
  const SessionRuntimeStatus runtime =
      gateRuntimeStatus(SessionRuntimeStatus::fromString(readString(snapshot, "status")));
  changes.runtimeStatus = runtime;
  changes.agentStatus = agentStatusForSessionStatus(runtime, projected);
  // Read before the text is moved from on the next line.
  changes.isStreaming = !text.empty();
  changes.streamingMessage = std::move(text);
  // Without a usable projection the local text stays, and so must its offset and validity.
  if (projection) seatStreamFold(changes, projection->offset);
  update(std::move(changes));
}

// Applies a transcript, either whole or as a suffix holding the latest messages. The suffix is
// merged into the local messages and shown at once; if it does not connect to them, a full fetch
// follows to fill the gap.
void GoAgentSessionController::applyTranscriptSnapshot(const Json& snapshot) {
  const GoAgentSessionState& current = state();
  std::optional<BigInteger> version = projectionVersion(snapshot, current.stateVersion);
  if (!version) return;
  const std::vector<ClientMessage> messages = objectEntries<ClientMessage>(findValue(snapshot, "messages"));
  // Only an explicit false marks a suffix. A snapshot that does not mention "complete" counts as
  // whole, since an empty optional is not equal to false.
  const bool suffix = readBool(snapshot, "complete") == false;
  const auto& local = current.messages.items();
  // A suffix connects when its first message is known locally. With m1 to m5 here, a suffix from
  // m4 joins up, whereas one from m8 may have left out m6 and m7. An empty suffix gives nothing to
  // join and is fetched in full too.
  const bool needsFullFetch =
      suffix && (messages.empty() || std::none_of(local.begin(), local.end(), [&messages](const ChatMessage& m) {
                   return m.id == messages.front().id;
                 }));
  const std::optional<StreamingProjection> projection = readStreamingProjection(snapshot, current);
  const std::string_view shown = trimText(current.streamingMessage.view());
  // The streamed answer has landed in the transcript.
  const bool finalised = !projection && !shown.empty() && shown == latestAssistantContent(messages);
  // A projection's text comes first. Without one, a finalised answer is emptied so that it is not
  // shown both as a message and as streaming text. In all other cases the local text stays.
  SharedText text = projection  ? streamingTextFor(current.streamingMessage, projection->text)
                    : finalised ? SharedText()
                                : current.streamingMessage;

  Changes changes{.messages = reconcileChatMessages(messages, local, suffix),
                  .isStreaming = !text.empty(),
                  .toolTimelineParts = toolTimelineFromMessages(
                      messages, suffix ? current.toolTimelineParts.items() : std::vector<Part>()),
                  .stateVersion = std::move(version),
                  .stateLoaded = true};
  // A suffix without reasoning proves nothing about the messages before it, so only a whole
  // transcript clears the old one.
  takeReasoning(changes, latestReasoningText(messages), !suffix);
  changes.streamingMessage = std::move(text);
  if (projection) {
    seatStreamFold(changes, projection->offset);
  } else if (finalised) {
    // The emptied text no longer matches the old offset, so tokens are refused until a projection
    // seats the fold again.
    changes.streamFoldValid = false;
  }
  update(std::move(changes));
  // Snapshots that arrive while a fetch is under way start no second one. The flag is set before
  // the work is spawned, because the work itself only resets it.
  if (needsFullFetch && !transcriptRefetchInFlight_) {
    transcriptRefetchInFlight_ = true;
    platform::spawn(lifetime_, refetchTranscript(shared_from_this()));
  }
}

// Runs the forced fetch and lowers the flag however it ends. If the flag stayed up, no later gap
// would be fetched. A failure of the fetch is discarded here, while an exception thrown by the
// await itself is passed on after the flag is reset.
platform::Future<void> GoAgentSessionController::refetchTranscript(Self self) {
  platform::Future<void> fetching = fetchAndApplyState(self, true);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(fetching);
  try {
    (void)co_await outcome;
  } catch (...) {
    self->transcriptRefetchInFlight_ = false;
    throw;
  }
  self->transcriptRefetchInFlight_ = false;
}

// Applies a legacy diff. Some fields are kept when the diff lacks them, such as messages, board
// lists, goal, queue and subagents; others are cleared by their absence, among them the pending
// question, the error and the subagent's tool and status. All of it is read before the single
// update at the end.
void GoAgentSessionController::applyStateDiff(const Json& diff, const BigInteger& version) {
  const GoAgentSessionState& current = state();
  // A diff carries the version it leads to: one that is not newer was applied already.
  if (!(version > current.stateVersion)) return;
  const Json& map = expectObject(diff, "state_diff");
  const std::optional<StreamingProjection> projection = readStreamingProjection(map, current);
  SharedText text =
      projection ? streamingTextFor(current.streamingMessage, projection->text) : current.streamingMessage;
  const bool hasStatus = map.contains("status");
  const std::optional<std::string> statusText = readString(map, "status");
  const AgentStatus projected = AgentStatus::fromString(readString(map, "agent_status"));

  Changes changes{.stateVersion = version, .stateLoaded = true};
  // Starts from the current reasoning, so that a diff without messages keeps it. With messages,
  // their latest reasoning takes its place, even if that is none.
  std::optional<std::string> reasoning = current.currentReasoning;
  if (const Json* list = findValue(map, "messages")) {
    const std::vector<ClientMessage> messages = messageList(*list);
    changes.messages = reconcileChatMessages(messages, current.messages.items());
    changes.toolTimelineParts = toolTimelineFromMessages(messages);
    reasoning = latestReasoningText(messages);
  }
  takePendingQuestion(changes, findValue(map, "pending_question"), answeredQuestionIds_);
  if (const Json* usage = findValue(map, "token_usage"); usage && usage->is_object()) {
    changes.tokenUsage = tokenUsageOf(*usage);
  }
  // Looks only at the usage this diff brought, not at the one in the state, so an old count is not
  // presented as new.
  const auto usageCount = [&changes](const char* key) -> std::optional<std::int64_t> {
    if (!changes.tokenUsage) return std::nullopt;
    const auto found = changes.tokenUsage->find(key);
    return found == changes.tokenUsage->end() ? std::nullopt : std::optional<std::int64_t>(found->second);
  };
  // The direct field wins over the usage map. Without "llm_input_tokens" but with 1200 under
  // "last_input_tokens" in the usage, the input count becomes 1200; with neither it stays empty.
  const auto count = [&map, &usageCount](const char* key, const char* usageKey) {
    const std::optional<std::int64_t> direct = nullableIntFromJson(findValue(map, key));
    return direct ? direct : usageCount(usageKey);
  };
  changes.llmInputTokens = count("llm_input_tokens", "last_input_tokens");
  changes.llmOutputTokens = count("llm_output_tokens", "last_output_tokens");
  changes.compactionThresholdTokens = nullableIntFromJson(findValue(map, "compaction_threshold_tokens"));
  const bool hasTasks = map.contains("taskLineItems");
  const bool hasTodos = map.contains("todos");
  if (hasTasks) changes.taskLineItems = objectEntries<GoAgentTaskLineItem>(findValue(map, "taskLineItems"));
  if (hasTodos) changes.todos = objectEntries<GoAgentTodoItem>(findValue(map, "todos"));
  // A diff that touches neither list says nothing about the plan. One that brings either list
  // without a plan object clears it.
  if (hasTasks || hasTodos) {
    if (const Json* plan = findValue(map, "plan"); plan && plan->is_object()) {
      changes.plan = std::make_shared<const GoAgentPlanSummary>(GoAgentPlanSummary::fromJson(*plan));
    } else {
      changes.clearPlan = true;
    }
  }
  if (map.contains("goal")) {
    if (const Json* goal = findValue(map, "goal"); goal && goal->is_object()) {
      changes.goal = std::make_shared<const GoAgentGoalSummary>(GoAgentGoalSummary::fromJson(*goal));
    } else {
      changes.clearGoal = true;
    }
  }
  if (const Json* queue = findValue(map, "pending_messages"); queue && queue->is_array()) {
    changes.queuedMessages = QueuedMessageData::listFromJson(*queue);
  }
  // Presence is tested first, because an absent roster must leave the subagents alone while an
  // empty one removes them.
  if (map.contains("subagents")) {
    changes.subagentRuntimeStates = mergeRosterRuntimeStates(
        objectEntries<SubagentRosterEntry>(findValue(map, "subagents")), current.subagentRuntimeStates);
  }
  changes.currentAgentType = readString(map, "agent_type");
  takeText(changes.error, changes.clearError, readString(map, "error"));
  changes.isSubagentActive = readBool(map, "subagent_active").value_or(false);
  takeText(changes.subagentTool, changes.clearSubagentTool, readString(map, "subagent_tool"));
  takeText(changes.subagentStatus, changes.clearSubagentStatus, readString(map, "subagent_status"));
  takeStateMetadata(changes, map);
  changes.autoAnswer = readBool(map, "auto_answer");
  const std::optional<std::string> tool = readString(map, "current_tool");

  // A diff without a status keeps the current one, which was gated when it was set; only a status
  // from the server passes through the gate here.
  const SessionRuntimeStatus runtime =
      hasStatus ? gateRuntimeStatus(SessionRuntimeStatus::fromString(statusText)) : current.runtimeStatus;
  changes.runtimeStatus = runtime;
  takeCurrentTool(changes, current, runtime, agentStatusForSessionStatus(runtime, projected), tool, false);
  takeReasoning(changes, std::move(reasoning), runtime != SessionRuntimeStatus::running && text.empty());
  changes.isStreaming = !text.empty();
  changes.streamingMessage = std::move(text);
  if (projection) seatStreamFold(changes, projection->offset);
  update(std::move(changes));
}

// Starts the fetch without waiting for it. `force` skips the checks for whether a newer state
// exists, for callers that need the server's text or messages even at the same version.
void GoAgentSessionController::startStateFetch(bool force, std::optional<BigInteger> serverVersion) {
  platform::spawn(lifetime_, fetchAndApplyState(shared_from_this(), force, std::move(serverVersion)));
}

// Fetches the whole state and applies it if it still fits. Without a mounted controller, a service
// or a session it does nothing. `self` keeps the controller alive across the awaits, so what has
// changed meanwhile has to be checked after them.
platform::Future<void> GoAgentSessionController::fetchAndApplyState(Self self, bool force,
                                                                    std::optional<BigInteger> serverVersion) {
  const std::shared_ptr<GoAgentRestService> rest = self->rest_;
  if (!self->mounted() || !rest || !self->state().session) co_return;
  // Skips the request when the announced version is already here. Without an announced version, or
  // before the first load, the fetch goes ahead even if it is not forced.
  if (!force && self->state().stateLoaded && serverVersion && !(*serverVersion > self->state().stateVersion)) {
    co_return;
  }
  // Both are noted before the request, so that an answer for a session that has since been closed
  // or replaced can be recognised and dropped.
  const std::uint64_t generation = self->generation_;
  const std::string sessionId = self->currentSessionId();
  // The lambda captures nothing and takes all it needs as parameters. Those are kept in the
  // coroutine's frame, while captures would be lost with the temporary lambda as soon as this
  // statement ends.
  platform::Future<void> attempt = [](Self self, std::shared_ptr<GoAgentRestService> rest, bool force,
                                      std::uint64_t generation, std::string sessionId) -> platform::Future<void> {
    platform::Future<SessionStateBuffer> reading = rest->getState(sessionId);
    const SessionStateBuffer buffer = co_await reading;
    if (!self->isCurrent(generation) || self->currentSessionId() != sessionId) co_return;
    // Later events may have moved the state on while the request ran.
    const GoAgentSessionState& current = self->state();
    // Force does not override this: a loaded state at version 9 turns down a forced answer of
    // version 7. An answer at the default version cannot be judged by age, so a forced one is
    // applied.
    const bool older = buffer.version > BigInteger() && buffer.version < current.stateVersion;
    const bool notNewer = !force && !(buffer.version > current.stateVersion);
    if (current.stateLoaded && (older || notNewer)) co_return;
    self->update(stateBufferChanges(current, buffer, self->gateRuntimeStatus(buffer.status)));
  }(self, rest, force, generation, sessionId);
  // The failure comes back as a value. A cancellation, or a controller no longer mounted, ends
  // quietly; any other failure is logged and the state stays as it was.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || !self->mounted()) co_return;
  logWarning("Failed to fetch state buffer: " + describeException(failure).text);
}

}  // namespace tessarel
