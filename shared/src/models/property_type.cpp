#include "shared/src/models/property_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, PropertyType::kCount> kWireValues{"RESIDENTIAL", "COMMERCIAL", "INDUSTRIAL"};
constexpr std::array<std::string_view, PropertyType::kCount> kNames{"residential", "commercial", "industrial"};

}  // namespace

PropertyType PropertyType::fromString(std::optional<std::string_view> text) {
  if (!text) return residential;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : residential;
}

std::string_view PropertyType::toJson() const { return kWireValues[value_]; }

std::string PropertyType::toString() const { return memberText("PropertyType", kNames[value_]); }

void to_json(Json& json, PropertyType value) { json = value.toJson(); }

}  // namespace tessarel
