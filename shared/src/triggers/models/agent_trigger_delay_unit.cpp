/*
 * Maps a delay unit to its name, label and length through one constant table, and checks a typed
 * delay against the longest one allowed.
 */
#include "shared/src/triggers/models/agent_trigger_delay_unit.h"

#include <array>
#include <charconv>
#include <system_error>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct UnitMember {
  std::string_view name;
  std::string_view label;
  std::chrono::seconds duration;
};

// Indexed by the enum's value, so the rows must stay in the order seconds, minutes, hours.
constexpr std::array<UnitMember, AgentTriggerDelayUnit::kCount> kAgentTriggerDelayUnitMembers{{
    {"seconds", "Seconds", std::chrono::seconds(1)},
    {"minutes", "Minutes", std::chrono::seconds(60)},
    {"hours", "Hours", std::chrono::seconds(3600)},
}};

}  // namespace

std::string_view AgentTriggerDelayUnit::unit() const { return kAgentTriggerDelayUnitMembers[value_].name; }

std::string_view AgentTriggerDelayUnit::label() const { return kAgentTriggerDelayUnitMembers[value_].label; }

std::chrono::seconds AgentTriggerDelayUnit::duration() const { return kAgentTriggerDelayUnitMembers[value_].duration; }

std::string AgentTriggerDelayUnit::toString() const {
  return memberText("AgentTriggerDelayUnit", kAgentTriggerDelayUnitMembers[value_].name);
}

std::optional<std::int64_t> parseTriggerDelay(std::string_view text, AgentTriggerDelayUnit unit) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "5 " and "1.5" leave `end` short;
  // "+5" fails outright, and "-3" parses but is below 1.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  // Dividing the limit avoids multiplying a huge value past 64 bits; in hours the most is
  // 3,155,760,000 / 3600 = 876,600.
  if (value > kMaxTriggerDelay.count() / unit.duration().count()) return std::nullopt;
  return value;
}

}  // namespace tessarel
