#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The format of the content of a report, report template or snippet.
class ContentFormat {
 public:
  enum Value : std::uint8_t { markdown, html };

  constexpr ContentFormat(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ContentFormat> values();

  // Case-blind on the wire values; none and any other text give markdown.
  [[nodiscard]] static ContentFormat fromString(std::optional<std::string_view> text);
  // The wire value, "MARKDOWN".
  [[nodiscard]] std::string_view toJson() const;
  // "ContentFormat.markdown".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, ContentFormat value);

}  // namespace tessarel
