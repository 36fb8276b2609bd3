#include "shared/src/models/cost_type.h"

#include <array>

#include "platform/json/format_error.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, CostType::kCount> kValues{"LABOUR", "MATERIALS", "SUBCONTRACT", "PLANT",
                                                                 "OVERHEAD"};
constexpr std::array<std::string_view, CostType::kCount> kLabels{"Labour", "Materials", "Subcontract", "Plant",
                                                                 "Overhead"};
constexpr std::array<std::string_view, CostType::kCount> kNames{"labour", "materials", "subcontract", "plant",
                                                                "overhead"};

// A JSON text as itself, anything else as its JSON text ("null" for none).
std::string textForm(const Json& value) {
  return value.is_string() ? value.get_ref<const std::string&>() : value.dump();
}

std::optional<CostType> match(std::string_view text) {
  const std::string_view trimmed = trimText(text);
  for (std::size_t i = 0; i < CostType::kCount; ++i) {
    if (kValues[i] == trimmed) return static_cast<CostType::Value>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<CostType> CostType::maybeFromJson(const Json& value) {
  // No text form of a number, list or map can equal a wire value, so only texts are compared.
  if (!value.is_string()) return std::nullopt;
  return match(value.get_ref<const std::string&>());
}

CostType CostType::fromJson(const Json& value) {
  if (value.is_string()) {
    if (auto member = match(value.get_ref<const std::string&>())) return *member;
  }
  throw FormatError("Unsupported cost type: " + textForm(value));
}

std::string_view CostType::value() const { return kValues[value_]; }

std::string_view CostType::label() const { return kLabels[value_]; }

std::string CostType::toString() const { return memberText("CostType", kNames[value_]); }

void to_json(Json& json, CostType value) { json = value.value(); }

}  // namespace tessarel
