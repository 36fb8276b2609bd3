#include "shared/src/models/chat/chat_message.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// Written only: "id", "role" and "content" always, then the set fields (the timestamp in the UTC wire form).
constexpr auto kFields = recordFields(
    field("id", &ChatMessage::id, text), field("role", &ChatMessage::role, text),
    field("content", &ChatMessage::content, text), field("timestamp", &ChatMessage::timestamp, date),
    field("metadata", &ChatMessage::metadata, keptObject), field("parts", &ChatMessage::parts, valueList<Part>));

}  // namespace

Json ChatMessage::toJson() const { return writeFields<kFields>(*this); }

}  // namespace tessarel
