#pragma once

#include <string>
#include <variant>

#include "shared/src/models/chat/agent_trigger_records.h"

namespace tessarel {

// When the next chat message or assessment run goes to the agent. A closed family of four kinds: a visit over them
// needs no default.

// At once; the default.
struct ChatDeliveryImmediate {
  friend bool operator==(const ChatDeliveryImmediate&, const ChatDeliveryImmediate&) = default;
};
// At once; the server queues it behind the running turn.
struct ChatDeliveryAfterCurrentTurn {
  friend bool operator==(const ChatDeliveryAfterCurrentTurn&, const ChatDeliveryAfterCurrentTurn&) = default;
};
// Once every file of the assessment is indexed.
struct ChatDeliveryFileIndex {
  friend bool operator==(const ChatDeliveryFileIndex&, const ChatDeliveryFileIndex&) = default;
};
// After the held delay.
struct ChatDeliveryDelay {
  AgentTriggerDelay delay;

  friend bool operator==(const ChatDeliveryDelay& a, const ChatDeliveryDelay& b) {
    return a.delay.value == b.delay.value && a.delay.unit == b.delay.unit;
  }
};

using ChatDeliverySelection =
    std::variant<ChatDeliveryImmediate, ChatDeliveryAfterCurrentTurn, ChatDeliveryFileIndex, ChatDeliveryDelay>;

// "ChatDeliveryImmediate", "ChatDeliveryDelay(5 minutes)".
[[nodiscard]] std::string toString(const ChatDeliverySelection& selection);

}  // namespace tessarel
