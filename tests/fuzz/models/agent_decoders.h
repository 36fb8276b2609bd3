#pragma once

// Every decoder of the agent wire over one input, with every output form of what they decode: the fuzz target and
// the replay of the crash cases through them (tests/shared/src/services/chat/agent_decoder_crash_cases_test.cpp) run
// the same code. As in record_decoders.h, decoders may only fail with exceptions derived from std::exception.

#include <string_view>

#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_session.h"
#include "shared/src/models/chat/agent_slash_command_spec.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/background_task_event_data.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/models/chat/session_state_buffer.h"
#include "shared/src/models/chat/subagent_roster_entry.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "tests/fuzz/models/record_decoders.h"

namespace tessarel::fuzz {

// Decodes `json` as a T, which has no output form of its own.
template <class T>
void read(const Json& json) {
  guarded([&] { (void)T::fromJson(json); });
}

inline void decodeAgentRecords(const Json& json) {
  guarded([&] { (void)Part::fromJson(json).toJson().dump(); });
  guarded([&] { (void)ToolPartData::fromJson(json).toJson().dump(); });
  guarded([&] { (void)AgentTriggerMessage::fromJson(json).toJson().dump(); });
  guarded([&] { (void)AgentTriggerMessage::fromJson(json).displayTitle(); });
  guarded([&] { (void)PeerSession::fromJson(json).firstNameLabel(); });
  guarded([&] { (void)QueuedMessageData::listFromJson(json); });
  guarded([&] { (void)BigInteger::fromJson(json, "version").toString(); });
  read<ClientMessage>(json);
  read<AgentMessage>(json);
  read<AgentMessageHistoryPage>(json);
  read<AgentSession>(json);
  read<AgentSlashTokenSpec>(json);
  read<AgentSlashCommandSpec>(json);
  read<AgentSessionTrigger>(json);
  read<ChatSyncRevisions>(json);
  read<ChatSyncTranscriptBootstrap>(json);
  read<ChatSyncBootstrap>(json);
  read<ChatSyncOperation>(json);
  read<ChatSyncChange>(json);
  read<ChatSyncChangePage>(json);
  read<GoAgentTaskLineItem>(json);
  read<GoAgentTodoItem>(json);
  read<GoAgentGoalSummary>(json);
  read<GoAgentPlanSummary>(json);
  read<PendingQuestion>(json);
  read<QueuedMessageData>(json);
  read<SessionStateBuffer>(json);
  read<SubagentRosterEntry>(json);
  read<ChatTriggerStateEventData>(json);
  read<AssessmentEntityChangedEventData>(json);
  read<ImageAnalysisEventData>(json);
  read<PermissionRequestPayload>(json);
  read<PermissionResultPayload>(json);
  read<CompactionEventData>(json);
  read<BackgroundTaskEventData>(json);
  read<AssessmentStatusEvent>(json);
}

inline void decodeAgentTexts(std::string_view text) {
  (void)AgentStatus::fromString(text);
  (void)PartType::fromString(text);
  (void)ToolPartState::fromString(text);
  (void)AgentType::fromString(text);
  (void)SkillType::fromString(text);
  (void)SessionRuntimeStatus::fromString(text);
  guarded([&] { (void)AgentTriggerType::fromJson(text); });
  (void)BigInteger::parse(text);
  (void)parseDateTimeLeniently(text);
}

// One input as decodeInput takes it: the text, then the JSON value and each element of a list.
inline void decodeAgentInput(std::string_view bytes) {
  decodeAgentTexts(bytes);
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return;
  decodeAgentRecords(json);
  if (json.is_array()) {
    for (const Json& element : json) decodeAgentRecords(element);
  }
}

}  // namespace tessarel::fuzz
