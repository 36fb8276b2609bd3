#include "shared/src/models/user_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, UserType::kCount> kWireValues{
    "COMPANY",      "TEAM",      "INSURANCEAGENT",       "CONTRACTOR", "INSPECTOR", "CONSTRUCTIONMANAGER",
    "ASSESSMENTOR", "RENOVATOR", "FOODLABELCOMPLIANCER", "CUSTOMER",   "INSURER",   "CLAIMANT"};
constexpr std::array<std::string_view, UserType::kCount> kNames{
    "company",      "team",      "insuranceAgent",       "contractor", "inspector", "constructionManager",
    "assessmentor", "renovator", "foodLabelCompliancer", "customer",   "insurer",   "claimant"};

}  // namespace

UserType UserType::fromString(std::optional<std::string_view> text) {
  if (!text) return contractor;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : contractor;
}

std::string_view UserType::toJson() const { return kWireValues[value_]; }

std::string UserType::toString() const { return memberText("UserType", kNames[value_]); }

void to_json(Json& json, UserType value) { json = value.toJson(); }

}  // namespace tessarel
