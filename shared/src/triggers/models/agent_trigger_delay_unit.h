#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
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

}  // namespace tessarel
