#include "shared/src/models/line_item_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, LineItemType::kCount> kNames{
    "SOQ",   "MATERIAL", "PRODUCT", "LABOUR", "EQUIPMENT", "SUBCONTRACT", "OVERHEAD", "SITESERVICE",
    "GROUP", "EPIC",     "SPRINT",  "STORY",  "TASK",      "BUG",         "FEATURE",  "MILESTONE"};

}  // namespace

LineItemType LineItemType::fromString(std::optional<std::string_view> text) {
  if (!text) return MATERIAL;
  const auto index = matchUpperCase(*text, kNames);
  return index ? static_cast<Value>(*index) : MATERIAL;
}

std::string_view LineItemType::toJson() const { return kNames[value_]; }

std::string LineItemType::toString() const { return memberText("LineItemType", kNames[value_]); }

bool LineItemType::isEstimating() const { return value_ <= GROUP; }

bool LineItemType::isAgileContainer() const {
  switch (value_) {
    case EPIC:
    case SPRINT:
    case STORY:
    case FEATURE:
    case MILESTONE:
      return true;
    default:
      return false;
  }
}

void to_json(Json& json, LineItemType value) { json = value.toJson(); }

}  // namespace tessarel
