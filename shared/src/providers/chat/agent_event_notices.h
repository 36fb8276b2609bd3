#pragma once

#include <string>

#include "shared/src/models/chat/pending_question.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// What a chat session shows for the stream's events that speak to the user: compaction notices and permission
// requests. Pure functions.

// "Conversation compacted - 120 -> 8 messages. Current context: 45,210 tokens."; "Conversation compacted." while a
// count is unknown, without the context sentence while the context is.
[[nodiscard]] std::string formatCompactionMessage(const CompactionEventData& data);
// "compaction_notice_<microseconds since the epoch>_<original count>_<compacted count>": one notice per compaction.
[[nodiscard]] std::string compactionNoticeId(const DateTime& time, const CompactionEventData& data);

// The question that asks the user to approve a permission request: "Approve", "Deny" and, with a suggested rule,
// "Always allow"; its text and markdown context by the request's kind.
[[nodiscard]] PendingQuestion buildPermissionQuestion(const PermissionRequestPayload& payload);

}  // namespace tessarel
