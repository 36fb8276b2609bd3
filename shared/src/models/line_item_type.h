#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// What a line item is: an estimating kind or an agile kind of the hub's issues. Line items keep it as their
// wire text; this parses it when the member is needed.
class LineItemType {
 public:
  enum Value : std::uint8_t {
    SOQ,
    MATERIAL,
    PRODUCT,
    LABOUR,
    EQUIPMENT,
    SUBCONTRACT,
    OVERHEAD,
    SITESERVICE,
    GROUP,
    EPIC,
    SPRINT,
    STORY,
    TASK,
    BUG,
    FEATURE,
    MILESTONE
  };

  constexpr LineItemType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const LineItemType> values();

  // Upper-cased (not trimmed) and compared with the member names; none and any other text give MATERIAL.
  [[nodiscard]] static LineItemType fromString(std::optional<std::string_view> text);
  // The member name, which is also the wire value.
  [[nodiscard]] std::string_view toJson() const;
  // "LineItemType.EPIC".
  [[nodiscard]] std::string toString() const;
  // SOQ up to GROUP: the kinds offered when editing an estimate.
  [[nodiscard]] bool isEstimating() const;
  // The agile kinds that hold others: EPIC, SPRINT, STORY, FEATURE, MILESTONE.
  [[nodiscard]] bool isAgileContainer() const;

 private:
  Value value_;
};

void to_json(Json& json, LineItemType value);

}  // namespace tessarel
