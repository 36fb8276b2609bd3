#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The kind of an insurance claim.
class EventType {
 public:
  enum Value : std::uint8_t { property, vehicle, personal, commercial, travel, health, life, other };

  constexpr EventType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const EventType> values();

  // The lower-cased, untrimmed text against the members' names and their synonyms ("home", "car", "medical",
  // ...); none gives property, any other text other.
  [[nodiscard]] static EventType fromString(std::optional<std::string_view> text);
  // The wire value, "PROPERTY".
  [[nodiscard]] std::string_view toJson() const;
  // "EventType.property".
  [[nodiscard]] std::string toString() const;
  // The text the claim screens show for the kind.
  [[nodiscard]] std::string_view description() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, EventType value);

}  // namespace tessarel
