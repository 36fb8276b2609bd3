#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/base_model.h"

namespace tessarel {

// The kind of a company's custom field; the wire value is the member name.
class CustomFieldType {
 public:
  enum Value : std::uint8_t { TEXT, NUMBER, DATE, SINGLE_SELECT, MULTI_SELECT, PEOPLE };

  constexpr CustomFieldType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const CustomFieldType> values();

  // Upper-cased against the member names; none and any other text give TEXT.
  [[nodiscard]] static CustomFieldType fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "CustomFieldType.SINGLE_SELECT".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One choice of a select field. Immutable.
class CustomFieldOption {
 public:
  CustomFieldOption(std::string id, std::string label, std::optional<std::string> color = std::nullopt)
      : id_(std::move(id)), label_(std::move(label)), color_(std::move(color)) {}

  // "id" and "label" are required text, "color" optional text; throws JsonTypeError.
  [[nodiscard]] static CustomFieldOption fromJson(const Json& object);
  // "id" and "label" always, "color" when set.
  [[nodiscard]] Json toJson() const;

  [[nodiscard]] const std::string& id() const { return id_; }
  [[nodiscard]] const std::string& label() const { return label_; }
  [[nodiscard]] const std::optional<std::string>& color() const { return color_; }

  friend bool operator==(const CustomFieldOption&, const CustomFieldOption&) = default;

 private:
  std::string id_;
  std::string label_;
  std::optional<std::string> color_;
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
  // The base merge, then: "name" replaced by text (null keeps it), "fieldType" by text (null keeps it), "options"
  // and "orderKey" replaced when present, null clearing them. Throws JsonTypeError at the first mistyped value.
  void updateFromJson(const Json& object) override;

  // The decoded options, in order, skipping elements that are no objects. Never throws: malformed text, a value
  // that is no array or an option without a text id or label gives an empty list for the whole field.
  [[nodiscard]] std::vector<CustomFieldOption> optionsList() const;

  std::string name;
  CustomFieldType fieldType = CustomFieldType::TEXT;
  std::optional<std::string> options;  // JSON text of the select options, undecoded
  std::optional<std::int64_t> orderKey;
};

}  // namespace tessarel
