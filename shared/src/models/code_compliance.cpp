#include "shared/src/models/code_compliance.h"

#include <array>
#include <type_traits>

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, ComplianceStatus::kCount> kStatusWire = {"COMPLIANT", "NON_COMPLIANT",
                                                                                "REQUIRED"};
constexpr std::array<std::string_view, ComplianceStatus::kCount> kStatusNames = {"compliant", "nonCompliant",
                                                                                 "required"};
constexpr std::array<std::string_view, ComplianceCategory::kCount> kCategoryWire = {"GENERAL", "SPECIFIC"};
constexpr std::array<std::string_view, ComplianceCategory::kCount> kCategoryNames = {"general", "specific"};

template <class T>
std::string nullOr(const std::optional<T>& value) {
  if (!value) return "null";
  if constexpr (std::is_same_v<T, std::string>) {
    return *value;
  } else {
    return value->toString();
  }
}

}  // namespace

ComplianceStatus ComplianceStatus::fromString(std::optional<std::string_view> text) {
  return static_cast<Value>(upperCasedWireIndex(text, kStatusWire, required));
}

std::string_view ComplianceStatus::toJson() const { return kStatusWire[value_]; }

std::string ComplianceStatus::toString() const { return "ComplianceStatus." + std::string(kStatusNames[value_]); }

ComplianceCategory ComplianceCategory::fromString(std::optional<std::string_view> text) {
  return static_cast<Value>(upperCasedWireIndex(text, kCategoryWire, general));
}

std::string_view ComplianceCategory::toJson() const { return kCategoryWire[value_]; }

std::string ComplianceCategory::toString() const { return "ComplianceCategory." + std::string(kCategoryNames[value_]); }

CodeCompliance CodeCompliance::fromJson(const Json& object) {
  expectObject(object, "CodeCompliance");
  CodeCompliance compliance;
  compliance.id = readString(object, "id").value_or("");
  compliance.code = readString(object, "code").value_or("");
  compliance.description = readString(object, "description");
  if (const auto text = readString(object, "category")) compliance.category = ComplianceCategory::fromString(*text);
  if (const auto text = readString(object, "status")) compliance.status = ComplianceStatus::fromString(*text);
  return compliance;
}

Json CodeCompliance::toJson() const {
  Json object = {{"id", jsonOrNull(id)}, {"code", code}};
  putIfSet(object, "description", description);
  if (category) object["category"] = category->toJson();
  if (status) object["status"] = status->toJson();
  return object;
}

FieldMap CodeCompliance::toMap() const {
  return {{"code", code},
          {"description", fieldValue(description)},
          {"category", fieldValue(category)},
          {"status", fieldValue(status)}};
}

std::string CodeCompliance::toString() const {
  return "CodeCompliance(code: " + code + ", description: " + nullOr(description) + ", category: " + nullOr(category) +
         ", status: " + nullOr(status) + ")";
}

}  // namespace tessarel
