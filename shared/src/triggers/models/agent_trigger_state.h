#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The status of an agent trigger or deferred message, shared by the board triggers and the agent chat.
class AgentTriggerState {
 public:
  enum Value : std::uint8_t { active, paused, firing, blocked, error, disabled, complete };
  static constexpr std::size_t kCount = 7;

  constexpr AgentTriggerState(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The member whose wire value equals the trimmed text in upper case; any other text, and none, fails with
  // FormatError "Unknown agent trigger state: " and the text as given ("null" for none).
  [[nodiscard]] static AgentTriggerState fromJson(std::optional<std::string_view> text);
  // "ACTIVE".
  [[nodiscard]] std::string_view toJson() const;
  // "Active"; `firing` reads "Running" and `disabled` "Cancelled".
  [[nodiscard]] std::string_view label() const;
  // "AgentTriggerState.active".
  [[nodiscard]] std::string toString() const;
  // Whether the user may still change the trigger: active, paused, blocked and error.
  [[nodiscard]] bool isMutable() const;

 private:
  Value value_;
};

}  // namespace tessarel
