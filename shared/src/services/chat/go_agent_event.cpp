/*
 * Turns one named event of an agent stream and its JSON data into a GoAgentEvent. fromSseData
 * fills the common fields, looks the name up in kEventNames and hands the event to readFields,
 * which chooses by type the keys to read and the optional fields to set. Strict readers let a
 * wrong JSON type leave fromSseData as an exception, so the caller gets no event at all; lenient
 * ones such as objectIfAny treat a wrong type as absent. Several reads drop their value and serve
 * as type checks only. Nothing is remembered from one event to the next.
 */
#include "shared/src/services/chat/go_agent_event.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/async/clock.h"
#include "platform/json/format_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

using Type = GoAgentEventType;

// Indexed by the enum's number in toString, so the order must be that of GoAgentEventType::Value.
// The array's size stops a surplus name at compile time, but a missing one leaves an empty text at
// the end, and a swapped pair goes unnoticed.
constexpr std::array<std::string_view, Type::kCount> kMemberNames{
    "connected",
    "token",
    "part",
    "thinking",
    "toolCall",
    "toolResult",
    "stateUpdate",
    "userMessage",
    "clearChat",
    "stateChanged",
    "transcriptSnapshot",
    "promptQueueSnapshot",
    "boardSnapshot",
    "subagentsSnapshot",
    "runtimeSnapshot",
    "chatChanged",
    "chatResetRequired",
    "statusChanged",
    "compaction",
    "suggestions",
    "backgroundTaskCreated",
    "backgroundTaskStarted",
    "backgroundTaskCompleted",
    "backgroundTaskFailed",
    "backgroundTaskCancelled",
    "backgroundTaskEvent",
    "question",
    "questionAnswered",
    "questionTimeout",
    "permissionRequest",
    "permissionResult",
    "messageQueued",
    "messageDispatched",
    "messageDequeued",
    "todosUpdated",
    "mcpConnecting",
    "mcpReady",
    "mcpFailed",
    "lspInstalling",
    "lspReady",
    "imageAnalysis",
    "assessmentEntityChanged",
    "chatTriggerUpdated",
    "complete",
    "error",
    "heartbeat",
    "close",
};

// The stream's event names and the type each gives.
constexpr std::pair<std::string_view, Type::Value> kEventNames[] = {
    {"connected", Type::connected},
    {"part", Type::part},
    {"part_created", Type::part},
    {"part_updated", Type::part},
    {"part_completed", Type::part},
    {"part.created", Type::part},
    {"part.updated", Type::part},
    {"part.completed", Type::part},
    {"token", Type::token},
    {"thinking", Type::thinking},
    {"tool_call", Type::toolCall},
    {"tool_result", Type::toolResult},
    {"state_update", Type::stateUpdate},
    {"user_message", Type::userMessage},
    {"clear_chat", Type::clearChat},
    {"state_changed", Type::stateChanged},
    {"transcript.snapshot", Type::transcriptSnapshot},
    {"prompt_queue.snapshot", Type::promptQueueSnapshot},
    {"board.snapshot", Type::boardSnapshot},
    {"subagents.snapshot", Type::subagentsSnapshot},
    {"runtime.snapshot", Type::runtimeSnapshot},
    {"chat.changed", Type::chatChanged},
    {"chat.reset_required", Type::chatResetRequired},
    {"status_changed", Type::statusChanged},
    {"compaction", Type::compaction},
    {"question", Type::question},
    {"question_answered", Type::questionAnswered},
    {"question_timeout", Type::questionTimeout},
    {"complete", Type::complete},
    {"error", Type::error},
    {"heartbeat", Type::heartbeat},
    {"close", Type::close},
    {"suggestions", Type::suggestions},
    {"message_queued", Type::messageQueued},
    {"message_dispatched", Type::messageDispatched},
    {"message_dequeued", Type::messageDequeued},
    {"todos_updated", Type::todosUpdated},
    {"background_task_created", Type::backgroundTaskCreated},
    {"background_task_started", Type::backgroundTaskStarted},
    {"background_task_completed", Type::backgroundTaskCompleted},
    {"background_task_failed", Type::backgroundTaskFailed},
    {"background_task_cancelled", Type::backgroundTaskCancelled},
    {"background_task_event", Type::backgroundTaskEvent},
    {"permission_request", Type::permissionRequest},
    {"permission_result", Type::permissionResult},
    {"mcp_connecting", Type::mcpConnecting},
    {"mcp_ready", Type::mcpReady},
    {"mcp_failed", Type::mcpFailed},
    {"lsp_installing", Type::lspInstalling},
    {"lsp_ready", Type::lspReady},
    {"image_analysis", Type::imageAnalysis},
    {"assessment_entity_changed", Type::assessmentEntityChanged},
    {"chat_trigger_updated", Type::chatTriggerUpdated},
};

// Seconds either side of the epoch that a date-time can hold.
constexpr double kSecondRange = 8640000000000.0;

// The wall clock counts milliseconds and DateTime takes microseconds, hence the factor 1000.
DateTime nowLocal() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

// A number counts as seconds since the epoch, cut to whole seconds: 1700000000.9 becomes
// 1700000000 and then 1700000000000000 microseconds. A text goes through the lenient parser. A
// text it cannot read, another JSON type or a missing key gives the current time, while a number
// out of range throws.
DateTime timestampOf(const Json& data) {
  const Json* value = findValue(data, "timestamp");
  if (value && value->is_number()) {
    const double seconds = std::trunc(value->get<double>());
    // Has to come before the cast and the multiplication: 8640000000000 seconds times 1000000 is
    // 8.64e18, just inside the 9.22e18 that a signed 64-bit integer holds. Written as a negated
    // "<=", the test also turns away a NaN.
    if (!(std::fabs(seconds) <= kSecondRange)) throw FormatError("Timestamp out of range: " + value->dump());
    const auto whole = value->is_number_float() ? static_cast<std::int64_t>(seconds) : intFromJson(value);
    return DateTime::fromMicrosecondsSinceEpoch(whole * 1000000, false);
  }
  if (value && value->is_string()) {
    if (auto parsed = parseDateTimeLeniently(value->get_ref<const std::string&>())) return *parsed;
  }
  return nowLocal();
}

// Strict counterpart of objectIfAny: a missing key gives none, but a value that is present and no
// object fails the whole event, as does an error from T::fromJson.
template <class T>
std::optional<T> recordUnder(const Json& data, std::string_view key) {
  const Json* object = readObject(data, key);
  if (!object) return std::nullopt;
  return T::fromJson(*object);
}

// The object under `key` when it is one, else none; never a failure.
const Json* objectIfAny(const Json& data, std::string_view key) {
  const Json* value = findValue(data, key);
  return value && value->is_object() ? value : nullptr;
}

// The first of the candidates that holds a value; each present one must be a text.
std::optional<std::string> firstText(std::initializer_list<std::pair<const Json*, const char*>> candidates) {
  // The order of the list is the order of preference. Reading stops at the first hit, so the
  // candidates after it are not type-checked.
  for (const auto& [object, key] : candidates) {
    if (auto text = readString(*object, key)) return text;
  }
  return std::nullopt;
}

// The token usage is read first because the token counts below fall back on it.
void readConnected(GoAgentEvent& event, const Json& data) {
  if (const Json* usage = objectIfAny(data, "token_usage")) event.tokenUsage = tokenUsageOf(*usage);
  event.status = SessionRuntimeStatus::fromString(readString(data, "status"));
  event.agentType = AgentType::fromString(readString(data, "agent_type"));
  // A direct count of 0 is treated like an absent one and gives way to the usage map. With
  // "llm_input_tokens" 0 and "last_input_tokens" 1200 in the map the result is 1200; without a
  // map, or without that key in it, the result is none rather than 0. A 0 found in the map itself
  // is kept.
  const auto tokens = [&](const char* key, const char* usageKey) -> std::optional<std::int64_t> {
    const std::int64_t direct = intFromJson(findValue(data, key));
    if (direct != 0) return direct;
    if (!event.tokenUsage) return std::nullopt;
    const auto found = event.tokenUsage->find(usageKey);
    if (found == event.tokenUsage->end()) return std::nullopt;
    return found->second;
  };
  event.lastInputTokens = tokens("llm_input_tokens", "last_input_tokens");
  event.lastOutputTokens = tokens("llm_output_tokens", "last_output_tokens");
  // Unlike the two counts above, this field is set by every connected event, so a 0 here does not
  // turn into none.
  event.compactionThresholdTokens = intFromJson(findValue(data, "compaction_threshold_tokens"));
  if (const Json* version = findValue(data, "state_version")) {
    event.stateVersion = BigInteger::fromJson(*version, "state_version");
  }
  event.workerConnected = readBool(data, "worker_connected");
  (void)readInt(data, "message_count");
  // These values are not stored; reading them keeps the rule that a key of the wrong type fails
  // the event.
  for (const char* key : {"worker_kind", "worker_id", "worker_network_id"}) (void)readString(data, key);
  (void)readArray(data, "worker_capabilities");
}

// The status may sit in a nested "status_changed" object or directly in the data. The subagent's
// id is looked up in the outer data only.
void readStatusChanged(GoAgentEvent& event, const Json& data) {
  const Json* nested = objectIfAny(data, "status_changed");
  const Json& inner = nested ? *nested : data;
  event.subagentSessionId = readString(data, "subagent_session_id");
  // The nested object wins over the outer one, and within each the camel-case key wins over the
  // snake-case one. Without a nested object `inner` is `data` itself, so the last two candidates
  // merely repeat the first two.
  event.newStatus =
      firstText({{&inner, "newStatus"}, {&inner, "new_status"}, {&data, "newStatus"}, {&data, "new_status"}});
  (void)firstText({{&inner, "oldStatus"}, {&inner, "old_status"}, {&data, "oldStatus"}, {&data, "old_status"}});
}

// The list arrives as JSON text inside the "content" string and is decoded a second time. It is
// all or nothing: the text ["a", 1] gives none, not a list with "a" alone. The text [] gives an
// empty list, which differs from none.
std::optional<std::vector<std::string>> suggestionsOf(const Json& data) {
  const Json* content = findValue(data, "content");
  if (!content || !content->is_string()) return std::nullopt;
  try {
    const Json decoded = parseJson(content->get_ref<const std::string&>());
    if (!decoded.is_array()) return std::nullopt;
    std::vector<std::string> list;
    for (const Json& element : decoded) {
      if (!element.is_string()) return std::nullopt;
      list.push_back(element.get<std::string>());
    }
    return list;
  } catch (const FormatError&) {
    // Text that is not JSON costs only the suggestions; the event itself still reaches the caller.
    return std::nullopt;
  }
}

// Stores nothing in the event. The items are decoded and thrown away, so what remains is that a
// malformed item fails the event. A list that is no array is ignored, and so are elements that are
// no objects.
void validateTodos(const Json& data) {
  if (const Json* state = objectIfAny(data, "state")) (void)readObject(*state, "metadata");
  const auto readEach = [&data](const char* key, auto read) {
    const Json* list = findValue(data, key);
    if (!list || !list->is_array()) return;
    for (const Json& element : *list) {
      if (element.is_object()) (void)read(element);
    }
  };
  readEach("todos", [](const Json& element) { return GoAgentTodoItem::fromJson(element); });
  readEach("taskLineItems", [](const Json& element) { return GoAgentTaskLineItem::fromJson(element); });
}

// The metadata of the tool-server events: "state"."metadata" when "state" is an object.
const Json* serverMetadata(const Json& data) {
  const Json* state = objectIfAny(data, "state");
  return state ? readObject(*state, "metadata") : nullptr;
}

// Serves the five tool-server and language-server types. A "state" that is no object just means no
// metadata, whereas a "metadata" of the wrong type inside it fails the event.
void readServerEvent(GoAgentEvent& event, const Json& data) {
  const Json* metadata = serverMetadata(data);
  if (metadata) event.serverId = readString(*metadata, "server_id");
  // An mcpReady event without metadata reports 0 tools instead of leaving the count unset; for the
  // other types the count stays none.
  if (event.type == Type::mcpReady) event.toolCount = metadata ? intFromJson(findValue(*metadata, "tool_count")) : 0;
  if (event.type == Type::mcpFailed && metadata) event.serverError = readString(*metadata, "error");
  if (event.type == Type::lspInstalling || event.type == Type::lspReady) event.content = readString(data, "content");
}

// Expects event.type to be set already. The switch names every type and has no default, so a
// compiler that checks enum switches can point out a new type that is not handled here.
void readFields(GoAgentEvent& event, const Json& data) {
  switch (event.type) {
    case Type::connected:
      readConnected(event, data);
      break;
    case Type::part:
      event.part = recordUnder<Part>(data, "part");
      break;
    case Type::token:
      event.content = readString(data, "content");
      event.streamOffset = readTruncatedInt(data, "stream_offset");
      break;
    case Type::thinking:
    case Type::userMessage:
      event.content = readString(data, "content");
      break;
    case Type::toolCall:
      event.toolCall = recordUnder<ToolPartData>(data, "tool_call");
      break;
    case Type::toolResult:
      if (const Json* result = readObject(data, "tool_result")) event.toolResult = *result;
      break;
    case Type::stateUpdate:
      // Checks only: none of the three values reaches the event, and a "state" that is no object
      // is passed over.
      if (const Json* state = objectIfAny(data, "state")) {
        (void)AgentStatus::fromString(readString(*state, "status"));
        (void)readString(*state, "current_tool");
        (void)readObject(*state, "metadata");
      }
      break;
    case Type::stateChanged:
      // The version travels as text in "content" here, while a connected event carries it under
      // "state_version". A "content" that is no text leaves the version unset.
      if (const Json* content = findValue(data, "content"); content && content->is_string()) {
        event.stateVersion = BigInteger::parse(content->get_ref<const std::string&>());
      }
      if (const Json* diff = readObject(data, "state_diff")) event.stateDiff = *diff;
      break;
    case Type::transcriptSnapshot:
    case Type::promptQueueSnapshot:
    case Type::boardSnapshot:
    case Type::subagentsSnapshot:
    case Type::runtimeSnapshot:
    case Type::chatChanged:
    case Type::chatResetRequired:
      // The data is copied whole and undecoded, so reading it is left to whoever handles the
      // event.
      event.payload = data;
      break;
    case Type::statusChanged:
      readStatusChanged(event, data);
      break;
    case Type::compaction: {
      const Json* nested = objectIfAny(data, "compaction");
      // The counts may be wrapped in a "compaction" object or lie directly in the data; both forms
      // give the same record.
      event.compaction = CompactionEventData::fromJson(nested ? *nested : data);
      break;
    }
    case Type::question:
    case Type::questionTimeout:
      event.question = recordUnder<PendingQuestion>(data, "question");
      break;
    case Type::questionAnswered:
      // More lenient than the two question types above: a "question" that is no object, such as a
      // bare text, is ignored instead of failing the event.
      if (const Json* question = objectIfAny(data, "question")) event.question = PendingQuestion::fromJson(*question);
      // "content" is looked at only when there is no "answer"; neither is stored.
      if (!readString(data, "answer")) (void)readString(data, "content");
      break;
    case Type::complete:
      event.finishReason = readString(data, "finish_reason");
      break;
    case Type::error:
      event.error = readString(data, "error");
      break;
    case Type::suggestions:
      event.suggestions = suggestionsOf(data);
      break;
    case Type::messageQueued:
    case Type::messageDispatched:
    case Type::messageDequeued:
      event.queued = recordUnder<QueuedMessageData>(data, "queued");
      break;
    case Type::todosUpdated:
      validateTodos(data);
      break;
    case Type::backgroundTaskCreated:
    case Type::backgroundTaskStarted:
    case Type::backgroundTaskCompleted:
    case Type::backgroundTaskFailed:
    case Type::backgroundTaskCancelled:
    case Type::backgroundTaskEvent:
      event.content = readString(data, "content");
      // The task's fields lie beside "content" in the data itself, not under a key of their own.
      event.backgroundTask = BackgroundTaskEventData::fromJson(data);
      break;
    case Type::permissionRequest:
      event.permission = recordUnder<PermissionRequestPayload>(data, "permission");
      break;
    case Type::permissionResult:
      event.permissionResult = recordUnder<PermissionResultPayload>(data, "permission_result");
      break;
    case Type::mcpConnecting:
    case Type::mcpReady:
    case Type::mcpFailed:
    case Type::lspInstalling:
    case Type::lspReady:
      readServerEvent(event, data);
      break;
    case Type::imageAnalysis:
      event.imageAnalysis = ImageAnalysisEventData::fromJson(data);
      break;
    case Type::assessmentEntityChanged:
      event.entityChanged = AssessmentEntityChangedEventData::fromJson(data);
      break;
    case Type::chatTriggerUpdated:
      // A missing "chat_trigger" is decoded as an empty object, so chatTrigger is set for this
      // type even when the key is absent, unlike the fields filled through recordUnder.
      event.chatTrigger = ChatTriggerStateEventData::fromJson(readObjectOrEmpty(data, "chat_trigger"));
      break;
    case Type::clearChat:
    case Type::heartbeat:
    case Type::close:
      break;
  }
}

}  // namespace

// Several names may give one type: "part", "part_created" and "part.created" all give Type::part.
// The caller can still tell them apart by GoAgentEvent::name.
std::optional<GoAgentEventType> GoAgentEventType::fromEventName(std::string_view name) {
  for (const auto& [eventName, type] : kEventNames) {
    if (eventName == name) return type;
  }
  return std::nullopt;
}

std::string GoAgentEventType::toString() const { return memberText("GoAgentEventType", kMemberNames[value_]); }

std::optional<BackgroundTaskEventKind> GoAgentEventType::backgroundTaskKind() const {
  // The six types stand in a row, in the kinds' order.
  static_assert(backgroundTaskEvent - backgroundTaskCreated ==
                static_cast<int>(BackgroundTaskEventKind::backgroundTaskEvent));
  // The range test must precede the subtraction, as the cast would accept any number. Inside the
  // range the distance from the first type is the kind: backgroundTaskFailed is 23 and
  // backgroundTaskCreated 20, which gives kind 3. The assertion above compares only the last of
  // the six, so a swap among the middle ones would still compile.
  if (value_ < backgroundTaskCreated || value_ > backgroundTaskEvent) return std::nullopt;
  return static_cast<BackgroundTaskEventKind>(value_ - backgroundTaskCreated);
}

// The common fields are read before the name is looked up, so a timestamp out of range fails an
// unknown event too.
GoAgentEvent GoAgentEvent::fromSseData(std::string_view eventName, const Json& data, std::int64_t sequence) {
  GoAgentEvent event;
  event.sessionId = readTextOr(data, "session_id");
  event.sequence = sequence;
  event.timestamp = timestampOf(data);
  event.name = std::string(eventName);
  if (const auto type = GoAgentEventType::fromEventName(eventName)) {
    // Must be set before readFields, which switches on it.
    event.type = *type;
    readFields(event, data);
  } else {
    event.type = Type::stateUpdate;
    // The colleague sessions read these two of the assessment stream from the payload.
    event.payload = data;
    if (eventName != "snapshot") logWarning(kUnknownSseEventLog + std::string(eventName));
  }
  return event;
}

}  // namespace tessarel
