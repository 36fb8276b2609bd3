/*
 * Writes a transcript message as JSON and works out what of it can be displayed. A single
 * predicate decides which reasoning parts are the message's own, and collecting, testing and
 * joining them all go through it, so they agree on what to leave out.
 */
#include "shared/src/models/chat/chat_message.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "shared/src/models/chat/agent_field_rules.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Written only: "id", "role" and "content" always, then the set fields (the timestamp in the UTC wire form).
constexpr auto kChatMessageFields = recordFields(
    field("id", &ChatMessage::id, text), field("role", &ChatMessage::role, text),
    field("content", &ChatMessage::content, text), field("timestamp", &ChatMessage::timestamp, date),
    field("metadata", &ChatMessage::metadata, keptObject), field("parts", &ChatMessage::parts, valueList<Part>));

// A reasoning part of the message's own agent, not one relayed from a subagent.
bool isOwnReasoning(const Part& part) {
  // Either marker alone excludes a part; a missing key gives a null pointer, hence the test before
  // each comparison.
  if (part.type != PartType::reasoning) return false;
  if (!part.metadata) return true;
  const Json* source = findValue(*part.metadata, "source");
  const Json* subagent = findValue(*part.metadata, "subagent");
  return !(source && *source == "subagent") && !(subagent && *subagent == true);
}

}  // namespace

Json ChatMessage::toJson() const { return writeFields<kChatMessageFields>(*this); }

ChatMessage ChatMessage::copyWith(std::vector<Part> newParts) const {
  // An empty list still leaves parts set, which differs from a message that has none.
  ChatMessage copy = *this;
  copy.parts = std::move(newParts);
  return copy;
}

bool ChatMessage::hasVisibleBubbleContent() const { return !trimText(content).empty(); }

std::vector<Part> ChatMessage::reasoningParts() const {
  std::vector<Part> found;
  if (!parts) return found;
  std::copy_if(parts->begin(), parts->end(), std::back_inserter(found), isOwnReasoning);
  return found;
}

// Stops at the first match and copies no parts. It can be true while reasoningText is empty, as
// the text is not looked at.
bool ChatMessage::hasReasoning() const { return parts && std::any_of(parts->begin(), parts->end(), isOwnReasoning); }

std::string ChatMessage::reasoningText() const {
  std::string joined;
  // A flag, not joined.empty(), decides on the separator, so an empty first piece still gets one
  // after it; the final trim removes what this leaves at the ends.
  bool first = true;
  for (const Part& part : reasoningParts()) {
    if (!first) joined += "\n\n";
    first = false;
    if (part.text) joined += trimText(*part.text);
  }
  return std::string(trimText(joined));
}

}  // namespace tessarel
