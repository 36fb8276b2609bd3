#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The cost category of line items and of the hub's finance lines, under the JSON key "costType".
class CostType {
 public:
  enum Value : std::uint8_t { labour, materials, subcontract, plant, overhead };

  constexpr CostType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const CostType> values();

  // The value's text form, trimmed, compared exactly with the wire values; none when nothing matches.
  // Never throws.
  [[nodiscard]] static std::optional<CostType> maybeFromJson(const Json& value);
  // As maybeFromJson, but no match throws FormatError "Unsupported cost type: " and the untrimmed text
  // form ("null" for none).
  [[nodiscard]] static CostType fromJson(const Json& value);

  // The wire value, "LABOUR".
  [[nodiscard]] std::string_view value() const;
  // The display label, "Labour".
  [[nodiscard]] std::string_view label() const;
  [[nodiscard]] std::string_view toJson() const { return value(); }
  // "CostType.labour".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

void to_json(Json& json, CostType value);

}  // namespace tessarel
