#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The unit of a trigger's delay.
class AgentTriggerDelayUnit {
 public:
  enum Value : std::uint8_t { seconds, minutes, hours };
  static constexpr std::size_t kCount = 3;

  constexpr AgentTriggerDelayUnit(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The wire value, written as a delay's "unit" and shown after its number: "seconds".
  [[nodiscard]] std::string_view unit() const;
  // "Seconds".
  [[nodiscard]] std::string_view label() const;
  // One unit's length: 1 s, 60 s, 3600 s.
  [[nodiscard]] std::chrono::seconds duration() const;
  // "AgentTriggerDelayUnit.seconds".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The longest delay a trigger takes, a century: its run time stays a date, and no sum of it overflows.
inline constexpr std::chrono::seconds kMaxTriggerDelay{std::chrono::hours(24 * 36'525)};

// The delay typed as `text` in `unit`: a whole number of at least 1 written in decimal digits, leading zeros allowed,
// that is at most kMaxTriggerDelay long; none for anything else.
[[nodiscard]] std::optional<std::int64_t> parseTriggerDelay(std::string_view text, AgentTriggerDelayUnit unit);

}  // namespace tessarel
