#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/base_model.h"

namespace tessarel {

// The kind of a company's custom field; the wire value is the member name.
class CustomFieldType {
 public:
  enum Value : std::uint8_t { TEXT, NUMBER, DATE, SINGLE_SELECT, MULTI_SELECT, PEOPLE };
  static constexpr std::size_t kCount = 6;

  constexpr CustomFieldType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Upper-cased against the member names; any other text gives TEXT.
  [[nodiscard]] static CustomFieldType fromString(std::string_view text);
  [[nodiscard]] std::string_view toJson() const;
  // "CustomFieldType.SINGLE_SELECT".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A company's definition of a custom field; line items keep the field's value under its id.
class CustomFieldDefinition : public BaseModel {
 public:
  CustomFieldDefinition() : BaseModel(std::string()) {}

  // "id" and "name" default to "", "fieldType" to TEXT; "options" is kept as its JSON text. A mistyped value
  // throws JsonTypeError, a malformed date DateFormatError.
  [[nodiscard]] static CustomFieldDefinition fromJson(const Json& object);
  // "id", the dates when set, "name", "fieldType", then "options" and "orderKey" when set.
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  std::string name;
  CustomFieldType fieldType = CustomFieldType::TEXT;
  std::optional<std::string> options;  // JSON text of the select options, undecoded
  std::optional<std::int64_t> orderKey;
};

}  // namespace tessarel
