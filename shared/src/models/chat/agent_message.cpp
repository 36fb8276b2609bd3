/*
 * Decodes transcript messages and history pages from JSON. Each record has a constexpr table that
 * ties a wire key to a member and a reading rule, and each fromJson fills a default-constructed
 * record by passing that table to readFields. The table is a template argument, so it has to stay
 * a constant expression.
 */
#include "shared/src/models/chat/agent_message.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// "created_at" is parsed only from a text, leniently; every "parts" element must be an object.
constexpr auto kClientMessageFields = recordFields(
    field("id", &ClientMessage::id, text), field("role", &ClientMessage::role, text.orElse("assistant")),
    field("content", &ClientMessage::content, text), field("created_at", &ClientMessage::createdAt, lenientDate),
    field("parts", &ClientMessage::parts, valueList<Part>));

// The rule for "sequence" is looser than the text rules beside it: 12, 12.7 and "12" all give 12.
constexpr auto kAgentMessageFields = recordFields(
    field("id", &AgentMessage::id, text), field("role", &AgentMessage::role, text.orElse("assistant")),
    field("content", &AgentMessage::content, text), field("sequence", &AgentMessage::sequence, coercedInteger),
    field("subtype", &AgentMessage::subtype, text), field("created_at", &AgentMessage::createdAt, lenientDate),
    field("parts", &AgentMessage::parts, valueList<Part>), field("metadata", &AgentMessage::metadata, keptObject));

// The four numbers also go through coercedInteger, so "20" works as a page size. "session_id" has
// no member to land in: its type is checked and the value dropped.
constexpr auto kHistoryPageFields = recordFields(
    field("messages", &AgentMessageHistoryPage::messages, objectEntries<AgentMessage>),
    field("page", &AgentMessageHistoryPage::page, coercedInteger),
    field("page_size", &AgentMessageHistoryPage::pageSize, coercedInteger),
    field("total_count", &AgentMessageHistoryPage::totalCount, coercedInteger),
    field("total_pages", &AgentMessageHistoryPage::totalPages, coercedInteger), checked("session_id", text));

}  // namespace

ClientMessage ClientMessage::fromJson(const Json& object) {
  ClientMessage message;
  readFields<kClientMessageFields>(message, object);
  return message;
}

AgentMessage AgentMessage::fromJson(const Json& object) {
  AgentMessage message;
  readFields<kAgentMessageFields>(message, object);
  return message;
}

AgentMessageHistoryPage AgentMessageHistoryPage::fromJson(const Json& object) {
  AgentMessageHistoryPage page;
  readFields<kHistoryPageFields>(page, object);
  return page;
}

}  // namespace tessarel
