// The agent wire's records and enumerations against golden files: each record's fixture in golden/fixtures/ is
// decoded (also with every key null, and refused where it must be) and what the record keeps is recorded, with its
// JSON form where it has one and its defaults; each enumeration's members and what a set of texts reads as.
// TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files from the current code.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_session.h"
#include "shared/src/models/chat/agent_slash_command_spec.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/background_task_event_data.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/models/chat/subagent_roster_entry.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel {
namespace {

using test::dateJson;
using test::GoldenCase;
using test::outcome;
using test::readOnlyGolden;

// What each record keeps, as JSON.
template <class T>
Json kept(const std::optional<T>& value);
template <class T>
Json kept(const std::vector<T>& list);
// These declarations have to stand before the bodies of the optional and list templates. A call
// inside a template finds later overloads only through the namespace of its argument, and that
// search does not look into an unnamed namespace. A record type that is held in an optional or a
// list therefore needs its line here, even if its overload is defined further down.
Json kept(const ToolPartData& tool);
Json kept(const Part& part);
Json kept(const ClientMessage& message);
Json kept(const AgentMessage& message);
Json kept(const AgentSlashTokenSpec& token);
Json kept(const AgentTriggerMessage& message);
Json kept(const AgentTriggerDelay& delay);
Json kept(const ChatSyncRevisions& revisions);
Json kept(const ChatSyncChange& change);
Json kept(const ChatSyncTranscriptBootstrap& transcript);
Json kept(const GoAgentTaskLineItem& item);
Json kept(const GoAgentTodoItem& item);
Json kept(const GoAgentGoalSummary& goal);
Json kept(const GoAgentPlanSummary& plan);
Json kept(const PendingQuestion& question);
Json kept(const QueuedMessageData& entry);
Json kept(const SubagentRosterEntry& entry);
Json kept(const BackgroundTaskEventData& data);

Json kept(const std::string& value) { return value; }
Json kept(bool value) { return value; }
Json kept(std::int64_t value) { return value; }
// The wrapper keeps a held JSON null apart from an absent value: an empty optional gives null,
// while an optional holding JSON null gives {"json":null}.
Json kept(const Json& value) { return Json{{"json", value}}; }
Json kept(const DateTime& value) { return dateJson(value); }
// Written as text because the value can have more digits than a JSON integer can carry, such as
// the thirty-digit number in the cases below.
Json kept(const BigInteger& value) { return value.toString(); }
// This enumeration has a free toString function and no member of that name, so the constrained
// template below does not accept it.
Json kept(PendingQuestionSource value) { return toString(value); }
Json kept(const PermissionMeta& meta) {
  return Json{{"permissionId", meta.permissionId}, {"suggestedRule", meta.suggestedRule}};
}
Json kept(const TokenUsage& usage) {
  // Starting from an object makes empty usage appear as {}; a default Json value would appear as
  // null.
  Json object = Json::object();
  for (const auto& [key, count] : usage) object[key] = count;
  return object;
}
// Accepts types with a toString member, which the wire enumerations have. BigInteger meets the
// condition as well, but its own overload is not a template and wins when both match equally well.
template <class Enum>
requires requires(Enum value) { value.toString(); }
Json kept(Enum value) { return value.toString(); }
template <class T>
Json kept(const std::optional<T>& value) {
  // Nested holders unwrap step by step. For an optional list, an absent one gives null, an empty
  // one gives [], and one holding a single true gives [true].
  return value ? kept(*value) : Json();
}
template <class T>
Json kept(const std::vector<T>& list) {
  // Begins as an array so that an empty list is recorded as [] and not as null. Elements keep
  // their order, so a change of order in the model shows up as a difference.
  Json array = Json::array();
  for (const T& element : list) array.push_back(kept(element));
  return array;
}

// Records the decoded fields and, beside them, the tool's own JSON form. A fault in reading
// changes the fields, while a fault in writing changes only the toJson entry.
Json kept(const ToolPartData& tool) {
  return {{"toolCallId", kept(tool.toolCallId)}, {"name", kept(tool.name)},     {"arguments", kept(tool.arguments)},
          {"input", kept(tool.input)},           {"output", kept(tool.output)}, {"error", kept(tool.error)},
          {"teammateId", kept(tool.teammateId)}, {"toJson", tool.toJson()}};
}
// The tool is passed through its own overload, so a part that has one carries the tool twice: as
// recorded fields and again inside the part's own JSON form.
Json kept(const Part& part) {
  return {{"id", kept(part.id)},         {"messageId", kept(part.messageId)}, {"type", kept(part.type)},
          {"status", kept(part.status)}, {"text", kept(part.text)},           {"tool", kept(part.tool)},
          {"step", kept(part.step)},     {"metadata", kept(part.metadata)},   {"toJson", part.toJson()}};
}
// Has no toJson entry, so only what was read is recorded. The parts go through the part overload,
// and a change there alters this record's golden file as well.
Json kept(const ClientMessage& message) {
  return {{"id", kept(message.id)},
          {"role", kept(message.role)},
          {"content", kept(message.content)},
          {"createdAt", kept(message.createdAt)},
          {"parts", kept(message.parts)}};
}
// The sequence and subtype are recorded here but not for the client message, so the two overloads
// cannot be merged without changing golden files.
Json kept(const AgentMessage& message) {
  return {{"id", kept(message.id)},           {"role", kept(message.role)},
          {"content", kept(message.content)}, {"sequence", kept(message.sequence)},
          {"subtype", kept(message.subtype)}, {"createdAt", kept(message.createdAt)},
          {"parts", kept(message.parts)},     {"metadata", kept(message.metadata)}};
}
// The four counters are handed to Json directly, while the messages need the list overload to
// become an array of recorded messages.
Json kept(const AgentMessageHistoryPage& page) {
  return {{"messages", kept(page.messages)},
          {"page", page.page},
          {"pageSize", page.pageSize},
          {"totalCount", page.totalCount},
          {"totalPages", page.totalPages}};
}
// The final entry is a method's answer and not a stored field. A change to that rule therefore
// shows up here even when decoding stays the same.
Json kept(const AgentSession& session) {
  return {{"sessionId", kept(session.sessionId)},
          {"name", kept(session.name)},
          {"agentType", kept(session.agentType)},
          {"skill", kept(session.skill)},
          {"status", kept(session.status)},
          {"messageCount", kept(session.messageCount)},
          {"workerConnected", kept(session.workerConnected)},
          {"dispatchPolicy", kept(session.dispatchPolicy)},
          {"requiresOwnWorker", session.requiresOwnWorker()}};
}
Json kept(const AgentSlashTokenSpec& token) {
  return {{"name", kept(token.name)},
          {"aliases", kept(token.aliases)},
          {"description", kept(token.description)},
          {"valueHint", kept(token.valueHint)},
          {"takesValue", kept(token.takesValue)}};
}
// The key names in these overloads are part of the golden text. Renaming one changes the expected
// file although the model behaves as before.
Json kept(const AgentSlashCommandSpec& command) {
  return {{"name", kept(command.name)},
          {"aliases", kept(command.aliases)},
          {"description", kept(command.description)},
          {"argumentHint", kept(command.argumentHint)},
          {"hidden", kept(command.hidden)},
          {"subcommands", kept(command.subcommands)},
          {"options", kept(command.options)}};
}
// Besides the stored fields, this records the ownership answer, the display title and the JSON
// form, so the rules that derive them from a decoded message are held in place too.
Json kept(const AgentTriggerMessage& message) {
  return {{"content", kept(message.content)},       {"metadata", kept(message.metadata)},
          {"imageUrls", kept(message.imageUrls)},   {"agent", kept(message.agent)},
          {"label", kept(message.label)},           {"isServerOwned", message.isServerOwned()},
          {"displayTitle", message.displayTitle()}, {"toJson", message.toJson()}};
}
// Recorded by its JSON form alone; the amount and unit are not listed separately, so a difference
// here can come from reading or from writing.
Json kept(const AgentTriggerDelay& delay) { return delay.toJson(); }
// The file counters, run time and last error go through kept, which turns an absent value into
// null. Every key is thus present in the golden file whichever fields the fixture sets.
Json kept(const AgentSessionTrigger& trigger) {
  return {{"id", kept(trigger.id)},
          {"type", kept(trigger.type)},
          {"state", kept(trigger.state)},
          {"message", kept(trigger.message)},
          {"createdAt", kept(trigger.createdAt)},
          {"runAt", kept(trigger.runAt)},
          {"filesTotal", kept(trigger.filesTotal)},
          {"filesFinished", kept(trigger.filesFinished)},
          {"lastError", kept(trigger.lastError)}};
}
// Used for several records: the bootstrap, single changes, and twice in a page of changes. A new
// revision counter added here alters the golden files of all of them.
Json kept(const ChatSyncRevisions& revisions) {
  return {{"event", revisions.event},
          {"transcript", revisions.transcript},
          {"triggers", revisions.triggers},
          {"admissions", revisions.admissions},
          {"transcriptGeneration", revisions.transcriptGeneration}};
}
Json kept(const ChatSyncTranscriptBootstrap& transcript) { return {{"messages", kept(transcript.messages)}}; }
Json kept(const ChatSyncBootstrap& bootstrap) {
  return {{"protocolVersion", bootstrap.protocolVersion},
          {"eventCursor", bootstrap.eventCursor},
          {"projectionRevisions", kept(bootstrap.projectionRevisions)},
          {"transcript", kept(bootstrap.transcript)}};
}
// Only the revisions of a change are recorded, so a difference in anything else a change carries
// would not show in this output.
Json kept(const ChatSyncChange& change) { return {{"revisions", kept(change.revisions)}}; }
Json kept(const ChatSyncChangePage& page) {
  return {{"changes", kept(page.changes)},
          {"projectionRevisions", kept(page.projectionRevisions)},
          {"currentRevisions", kept(page.currentRevisions)},
          {"nextCursor", page.nextCursor},
          {"hasMore", page.hasMore}};
}
// The order key is the one field that goes through kept; the others are passed to Json as they
// are.
Json kept(const GoAgentTaskLineItem& item) {
  return {{"id", item.id},
          {"name", item.name},
          {"description", item.description},
          {"status", item.status},
          {"assignedAgent", item.assignedAgent},
          {"orderKey", kept(item.orderKey)}};
}
Json kept(const GoAgentTodoItem& item) { return {{"id", item.id}, {"content", item.content}, {"status", item.status}}; }
// The blocker goes through kept, unlike the fields before it, so its absence is recorded as null
// instead of the key being dropped.
Json kept(const GoAgentGoalSummary& goal) {
  return {{"objective", goal.objective},
          {"status", goal.status},
          {"completed", goal.completed},
          {"total", goal.total},
          {"blocker", kept(goal.blocker)}};
}
Json kept(const GoAgentPlanSummary& plan) {
  return {{"id", plan.id}, {"name", plan.name}, {"status", plan.status}, {"markdown", plan.markdown}};
}
// The last two entries are computed names. Recording them next to the stored name, email and first
// name lets a reader of the golden file see which input led to which label.
Json kept(const PeerSession& session) {
  return {{"sessionId", session.sessionId},       {"userUid", session.userUid},
          {"userName", session.userName},         {"userEmail", session.userEmail},
          {"firstName", kept(session.firstName)}, {"status", kept(session.status)},
          {"isActive", session.isActive},         {"hasSubscribers", session.hasSubscribers},
          {"messageCount", session.messageCount}, {"agentType", kept(session.agentType)},
          {"createdAt", kept(session.createdAt)}, {"updatedAt", kept(session.updatedAt)},
          {"displayName", session.displayName()}, {"firstNameLabel", session.firstNameLabel()}};
}
// The source is recorded through the free toString overload and the permission through the one for
// its two fields, so this record relies on both being declared above.
Json kept(const PendingQuestion& question) {
  return {{"id", question.id},
          {"question", question.question},
          {"options", kept(question.options)},
          {"multiSelect", question.multiSelect},
          {"header", kept(question.header)},
          {"context", kept(question.context)},
          {"source", kept(question.source)},
          {"permission", kept(question.permission)}};
}
Json kept(const QueuedMessageData& entry) {
  return {{"id", entry.id},
          {"content", entry.content},
          {"position", entry.position},
          {"enqueuedAt", kept(entry.enqueuedAt)}};
}
Json kept(const SessionStateBuffer& buffer) {
  return {{"version", kept(buffer.version)},
          {"messages", kept(buffer.messages)},
          {"status", kept(buffer.status)},
          {"agentStatus", buffer.agentStatus},
          {"currentTool", kept(buffer.currentTool)},
          {"pendingQuestion", kept(buffer.pendingQuestion)},
          {"agentType", buffer.agentType},
          {"tokenUsage", kept(buffer.tokenUsage)},
          {"lastInputTokens", buffer.lastInputTokens},
          {"lastOutputTokens", buffer.lastOutputTokens},
          {"compactionThresholdTokens", buffer.compactionThresholdTokens},
          {"error", kept(buffer.error)},
          {"subagentActive", buffer.subagentActive},
          {"subagentTool", kept(buffer.subagentTool)},
          {"subagentStatus", kept(buffer.subagentStatus)},
          {"streamingText", buffer.streamingText},
          {"streamingTextOffset", kept(buffer.streamingTextOffset)},
          {"autoAnswer", buffer.autoAnswer},
          {"todos", kept(buffer.todos)},
          {"taskLineItems", kept(buffer.taskLineItems)},
          {"plan", kept(buffer.plan)},
          {"goal", kept(buffer.goal)},
          {"subagents", kept(buffer.subagents)},
          {"pendingMessages", kept(buffer.pendingMessages)}};
}
// The session status and the task status are separate entries, so a mix-up of the two while
// decoding would be visible.
Json kept(const SubagentRosterEntry& entry) {
  return {{"subagentSessionId", entry.subagentSessionId},
          {"teammateId", kept(entry.teammateId)},
          {"agentType", kept(entry.agentType)},
          {"skillName", kept(entry.skillName)},
          {"status", kept(entry.status)},
          {"taskStatus", kept(entry.taskStatus)},
          {"backgroundTaskId", kept(entry.backgroundTaskId)},
          {"resultPreview", kept(entry.resultPreview)},
          {"error", kept(entry.error)},
          {"createdAt", kept(entry.createdAt)},
          {"updatedAt", kept(entry.updatedAt)}};
}

// The four times pass through the same date helper, so their recorded form is alike, and a time
// that is not set appears as null.
Json kept(const BackgroundTaskEventData& data) {
  return {{"taskId", kept(data.taskId)},
          {"subagentSessionId", kept(data.subagentSessionId)},
          {"description", kept(data.description)},
          {"agentType", kept(data.agentType)},
          {"skillName", kept(data.skillName)},
          {"teammateId", kept(data.teammateId)},
          {"state", kept(data.state)},
          {"progress", kept(data.progress)},
          {"createdAt", kept(data.createdAt)},
          {"startedAt", kept(data.startedAt)},
          {"lastActivityAt", kept(data.lastActivityAt)},
          {"completedAt", kept(data.completedAt)},
          {"currentTool", kept(data.currentTool)},
          {"resultAvailable", kept(data.resultAvailable)},
          {"resultPreview", kept(data.resultPreview)},
          {"error", kept(data.error)}};
}

// The lambda is needed because kept is an overloaded name and cannot be passed as a function by
// itself; inside it, T selects the overload. The template stands below the overloads so that they
// are visible to it.
template <class T>
GoldenCase readCase(std::string name) {
  return test::decodedCase<T>(std::move(name), [](const T& record) { return kept(record); });
}

// Building this list decodes nothing: an entry pairs a name with a function that receives the
// fixture and returns the JSON to compare. A new record type needs an overload above and an entry
// here. Entries that leave their fixture parameter unnamed build their records in code, which
// covers types that are only written and states that are set by hand.
std::vector<GoldenCase> recordCases() {
  return {
      readCase<AgentMessage>("agent_message"),
      readCase<AgentMessageHistoryPage>("agent_message_history_page"),
      readCase<AgentSession>("agent_session"),
      readCase<AgentSessionTrigger>("agent_session_trigger"),
      readCase<AgentSlashCommandSpec>("agent_slash_command_spec"),
      readCase<AgentSlashTokenSpec>("agent_slash_token_spec"),
      readCase<AgentTriggerMessage>("agent_trigger_message"),
      readCase<BackgroundTaskEventData>("background_task_event_data"),
      readCase<ChatSyncBootstrap>("chat_sync_bootstrap"),
      readCase<ChatSyncChange>("chat_sync_change"),
      readCase<ChatSyncChangePage>("chat_sync_change_page"),
      readCase<ChatSyncRevisions>("chat_sync_revisions"),
      readCase<ChatSyncTranscriptBootstrap>("chat_sync_transcript_bootstrap"),
      readCase<ClientMessage>("client_message"),
      readCase<GoAgentGoalSummary>("go_agent_goal_summary"),
      readCase<GoAgentPlanSummary>("go_agent_plan_summary"),
      readCase<GoAgentTaskLineItem>("go_agent_task_line_item"),
      readCase<GoAgentTodoItem>("go_agent_todo_item"),
      readCase<Part>("part"),
      readCase<PeerSession>("peer_session"),
      readCase<PendingQuestion>("pending_question"),
      readCase<QueuedMessageData>("queued_message_data"),
      readCase<SessionStateBuffer>("session_state_buffer"),
      readCase<SubagentRosterEntry>("subagent_roster_entry"),
      readCase<ToolPartData>("tool_part_data"),
      {"queued_message_list",
       [](const Json& fixture) {
         // The reader takes a whole array and is not the fromJson of one record type, so the case
         // is spelled out instead of using the template above.
         return readOnlyGolden(fixture, [](const Json& array) { return kept(QueuedMessageData::listFromJson(array)); });
       }},
      {"chat_sync_operation",
       [](const Json& fixture) {
         // Nothing of an operation is recorded. The constant word stands for a successful read,
         // and the decoded value is dropped on purpose.
         return readOnlyGolden(fixture, [](const Json& object) {
           (void)ChatSyncOperation::fromJson(object);
           return Json("read");
         });
       }},
      {"agent_trigger_requests",
       [](const Json&) {
         // One message has its fields filled and the other sets only an empty agent, so the golden
         // file shows how the same keys are written in both states.
         AgentTriggerMessage message;
         message.content = "Check the files";
         message.metadata = {{"origin", "composer"}};
         message.imageUrls = {"https://x/1.png"};
         message.agent = "plan";
         message.label = "Server title";
         AgentTriggerMessage bare;
         bare.agent = "";
         // A delay of 90 minutes is used twice, once in a create request and once in an update, so
         // both must write it in the same manner.
         const AgentTriggerDelay delay{90, AgentTriggerDelayUnit::minutes};
         Json requests = Json::array();
         // The text given to toJson differs between the requests, which shows where it ends up.
         // The third request is built with defaults only, recording what is written when no
         // trigger kind was chosen.
         requests.push_back(AgentTriggerCreateRequest::delayed(delay, message).toJson("req-1"));
         requests.push_back(AgentTriggerCreateRequest::assessmentFileIndexFinished(bare).toJson("req-2"));
         requests.push_back(AgentTriggerCreateRequest{}.toJson(""));
         // The three actions are first written with neither message nor delay. Update then appears
         // again below with both, so its bare and full forms stand in one file. The order of these
         // pushes is the order of the recorded array.
         for (const auto action :
              {AgentTriggerUpdateAction::pause, AgentTriggerUpdateAction::resume, AgentTriggerUpdateAction::update}) {
           requests.push_back(AgentTriggerUpdateRequest{action, std::nullopt, std::nullopt}.toJson());
         }
         requests.push_back(AgentTriggerUpdateRequest{AgentTriggerUpdateAction::update, message, delay}.toJson());
         requests.push_back(AgentTriggerDelay{}.toJson());
         return requests;
       }},
      {"chat_attachment",
       [](const Json&) {
         // Two attachments differ in the image flag and the third is left at its defaults, so the
         // recorded array covers both settings and the untouched state.
         const ChatAttachment image{.uid = "i1", .name = "roof.jpg", .isImage = true};
         const ChatAttachment file{.uid = "f2", .name = "quote.pdf", .isImage = false};
         return Json::array({image.toJson(), file.toJson(), ChatAttachment{}.toJson()});
       }},
      {"chat_message",
       [](const Json&) {
         ChatMessage message;
         message.id = "m1";
         message.role = "user";
         message.content = "Hello";
         // The offset makes this 08:00:00.250 in UTC, so the golden file shows how both the zone
         // and the milliseconds are written.
         message.timestamp = DateTime::parse("2024-05-01T10:00:00.250+02:00");
         message.metadata = Json{{"k", 1}};
         message.parts = std::vector<Part>{Part::fromJson({{"id", "p1"}, {"type", "text"}, {"text", "Hi"}})};
         // This message assigns an empty list of parts, while the default one written before it
         // leaves the parts untouched. Having both in the array records how each state is written.
         ChatMessage empty;
         empty.parts = std::vector<Part>{};
         return Json::array({message.toJson(), ChatMessage{}.toJson(), empty.toJson()});
       }},
  };
}

// Every member of an enumeration with its wire value and text, and what a set of texts reads as.
template <class Enum, class Parse>
Json enumGolden(std::span<const Enum> all, std::vector<std::optional<std::string>> texts, Parse parse) {
  // The result has the members with their wire value and text, then the texts and their readings.
  // Texts given by the caller come first, then three forms of every member, then three fixed ones.
  // With four members and one extra text that makes 1 + 3 x 4 + 3 = 16 readings. Inserting a
  // member in the middle moves the entries after it.
  Json members = Json::array();
  for (const Enum member : all) {
    members.push_back(Json{{"wire", member.toJson()}, {"text", member.toString()}});
    texts.emplace_back(std::string(member.toJson()));
    std::string upper(member.toJson());
    // The cast to unsigned char is required: toupper has undefined behaviour for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For a wire value "done" the loop adds "done", "DONE" and " done ", which shows whether
    // reading ignores case and surrounding spaces.
    texts.emplace_back(upper);
    texts.emplace_back(" " + std::string(member.toJson()) + " ");
  }
  // Adds the absent text, which is recorded as null and handed to the parser as an empty optional,
  // so it stays distinct from the empty text that follows.
  texts.emplace_back(std::nullopt);
  texts.emplace_back("");
  texts.emplace_back("unknown value");
  Json reads = Json::array();
  for (const auto& text : texts) {
    // The view passed to the parser points into the element of texts, which outlives the call. The
    // parser runs inside outcome, as the number readings further down do.
    reads.push_back(Json::array({text ? Json(*text) : Json(), outcome([&] {
                                   return parse(text ? std::optional<std::string_view>(*text) : std::nullopt);
                                 })}));
  }
  return Json{{"members", members}, {"reads", reads}};
}

template <class Enum>
Json textOf(std::optional<std::string_view> text) {
  // Works whether fromString returns a member or an optional one, because kept has an overload for
  // both.
  return kept(Enum::fromString(text));
}

// The short lists in these calls are extra texts to read beside the generated ones, for instance a
// capitalised name or a word that is no member's exact wire value.
std::vector<GoldenCase> enumCases() {
  return {
      {"enum_agent_status",
       [](const Json&) { return enumGolden<AgentStatus>(AgentStatus::values(), {"Thinking"}, textOf<AgentStatus>); }},
      {"enum_part_type",
       [](const Json&) { return enumGolden<PartType>(PartType::values(), {"image"}, textOf<PartType>); }},
      {"enum_tool_part_state",
       [](const Json&) { return enumGolden<ToolPartState>(ToolPartState::values(), {}, textOf<ToolPartState>); }},
      {"enum_agent_type",
       [](const Json&) { return enumGolden<AgentType>(AgentType::values(), {"Plan"}, textOf<AgentType>); }},
      {"enum_skill_type",
       [](const Json&) { return enumGolden<SkillType>(SkillType::values(), {"poetry"}, textOf<SkillType>); }},
      {"enum_session_runtime_status",
       [](const Json&) {
         // Tab and newline are tried here because the generated texts are padded with spaces only.
         return enumGolden<SessionRuntimeStatus>(SessionRuntimeStatus::values(), {"\tWaiting\n"},
                                                 textOf<SessionRuntimeStatus>);
       }},
      {"enum_agent_trigger_type",
       [](const Json&) {
         // This type is read with fromJson and not fromString, so it needs its own lambda in place
         // of the shared template.
         return enumGolden<AgentTriggerType>(
             AgentTriggerType::values(), {"assessment_file_index_succeeded"},
             [](std::optional<std::string_view> text) { return kept(AgentTriggerType::fromJson(text)); });
       }},
      {"enum_agent_trigger_update_action",
       [](const Json&) {
         // The parser ignores its text and returns null, so the readings say nothing about this
         // enumeration; the useful part of its golden file is the list of members.
         return enumGolden<AgentTriggerUpdateAction>(AgentTriggerUpdateAction::values(), {},
                                                     [](std::optional<std::string_view>) { return Json(); });
       }},
      {"enum_agent_local_kinds",
       [](const Json&) {
         // These enumerations offer a free toString and no list of members, so the values are
         // named one by one. A member added later appears in the golden file only if it is added
         // here.
         return Json::array({toString(PendingQuestionSource::askUser), toString(PendingQuestionSource::permission),
                             toString(AgentMessageHistoryRole::dialogue), toString(AgentMessageHistoryRole::user)});
       }},
      {"big_integer",
       [](const Json&) {
         Json reads = Json::array();
         // The texts probe signs, leading zeros, hexadecimal in both cases, a value far beyond 64
         // bits, and malformed forms such as a prefix without digits or a trailing letter. Text
         // that does not parse is recorded as null, next to the text that caused it.
         for (const char* text : {"0", "-0", "+12", "007", "0x1F", "-0XfF", "123456789012345678901234567890", "", "-",
                                  "0x", "1.5", " 1", "12a"}) {
           const auto parsed = BigInteger::parse(text);
           reads.push_back(Json::array({text, parsed ? Json(parsed->toString()) : Json()}));
         }
         // Tries the different JSON number kinds. 1e20 and 18446744073709551615, which is two to
         // the power of 64 minus one, both exceed a signed 64-bit integer, and -7.9 has a
         // fraction. Text, null and a boolean follow to record how other kinds are treated.
         for (const Json& number :
              {Json(42), Json(-7.9), Json(1e20), Json(18446744073709551615ULL), Json("3"), Json(), Json(true)}) {
           reads.push_back(
               Json::array({number, outcome([&] { return Json(BigInteger::fromJson(number, "v").toString()); })}));
         }
         // Covers values that never pass through parsing: the default and one built from a
         // negative integer.
         reads.push_back(Json::array({"default", BigInteger().toString(), BigInteger(-5).toString()}));
         return reads;
       }},
  };
}

// The folder comes from a macro set by the build, so the tests do not depend on the directory they
// are started from.
const std::filesystem::path kGoldenDir = std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden";

class AgentRecordGoldenTest : public testing::TestWithParam<GoldenCase> {};

// One test body serves both lists below; what differs is held entirely in the parameter.
TEST_P(AgentRecordGoldenTest, WireFormsMatchTheGoldenFile) { test::expectGoldenFile(kGoldenDir, GetParam()); }

// GoogleTest needs the generated names to be unique within an instantiation and made of letters,
// digits and underscores, so the name of a new case should keep to lower case words joined by
// underscores, as the existing ones do.
INSTANTIATE_TEST_SUITE_P(Records, AgentRecordGoldenTest, testing::ValuesIn(recordCases()), test::goldenCaseName);
// A separate prefix lets the enumeration cases be selected by filter without the records, and the
// same name could appear in both lists without a clash.
INSTANTIATE_TEST_SUITE_P(Enumerations, AgentRecordGoldenTest, testing::ValuesIn(enumCases()), test::goldenCaseName);

}  // namespace
}  // namespace tessarel
