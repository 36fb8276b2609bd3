/*
 * Keeps each state's texts and its mutability in one table indexed by the enum's value, which
 * parsing searches by wire value and the getters read directly.
 */
#include "shared/src/triggers/models/agent_trigger_state.h"

#include <array>

#include "platform/json/format_error.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct StateMember {
  std::string_view name;
  std::string_view wire;
  std::string_view label;
  bool isMutable;
};

// Rows follow the enum's order: fromJson casts a row number to a Value, so a row out of place
// would give a trigger another status.
constexpr std::array<StateMember, AgentTriggerState::kCount> kAgentTriggerStateMembers{{
    {"active", "ACTIVE", "Active", true},
    {"paused", "PAUSED", "Paused", true},
    {"firing", "FIRING", "Running", false},
    {"blocked", "BLOCKED", "Blocked", true},
    {"error", "ERROR", "Error", true},
    {"disabled", "DISABLED", "Cancelled", false},
    {"complete", "COMPLETE", "Complete", false},
}};

}  // namespace

AgentTriggerState AgentTriggerState::fromJson(std::optional<std::string_view> text) {
  if (text) {
    // Only the comparison copy is trimmed and put in upper case: " paused" matches "PAUSED", while
    // the error below quotes the text unchanged.
    const std::string wanted = upperText(trimText(*text));
    for (std::size_t i = 0; i < kCount; ++i) {
      if (kAgentTriggerStateMembers[i].wire == wanted) return static_cast<Value>(i);
    }
  }
  throw FormatError("Unknown agent trigger state: " + (text ? std::string(*text) : std::string("null")));
}

std::string_view AgentTriggerState::toJson() const { return kAgentTriggerStateMembers[value_].wire; }

std::string_view AgentTriggerState::label() const { return kAgentTriggerStateMembers[value_].label; }

std::string AgentTriggerState::toString() const {
  return memberText("AgentTriggerState", kAgentTriggerStateMembers[value_].name);
}

bool AgentTriggerState::isMutable() const { return kAgentTriggerStateMembers[value_].isMutable; }

}  // namespace tessarel
