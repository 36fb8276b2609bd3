#include "shared/src/models/integration_settings.h"

#include "platform/json/json_bounds.h"

#include <functional>

namespace tessarel {

IntegrationSettings::IntegrationSettings(const Json& object, std::string_view defaultId, std::string_view defaultName) {
  expectObject(object, "IntegrationSettings");
  integrationId_ = readString(object, "integrationId").value_or(std::string(defaultId));
  instanceId_ = readString(object, "instanceId").value_or("");
  displayName_ = readString(object, "displayName").value_or(std::string(defaultName));
  isEnabled_ = readBool(object, "isEnabled").value_or(false);
  isConfigured_ = readBool(object, "isConfigured").value_or(false);
  isDefault_ = readBool(object, "isDefault").value_or(false);
  if (const Json* custom = readObject(object, "customSettings"))
    customSettings_ = shallowValue(*custom, "customSettings");
  if (const auto text = readString(object, "updatedAt")) {
    try {
      updatedAt_ = DateTime::parse(*text);
    } catch (const DateFormatError& error) {
      throw DateFormatError(error.text(), "updatedAt");
    }
  }
}

std::optional<std::string> IntegrationSettings::customText(std::string_view key) const {
  return readString(customSettings_, key);
}

LineItemTypeMapping LineItemTypeMapping::fromJson(const Json& object) {
  expectObject(object, "LineItemTypeMapping");
  return LineItemTypeMapping(requireString(object, "lineItemType"), requireString(object, "targetCostCode"),
                             readBool(object, "isDefault").value_or(false));
}

Json LineItemTypeMapping::toJson() const {
  return Json{{"lineItemType", lineItemType_}, {"targetCostCode", targetCostCode_}, {"isDefault", isDefault_}};
}

std::string LineItemTypeMapping::toString() const {
  return "LineItemTypeMapping(lineItemType: " + lineItemType_ + ", targetCostCode: " + targetCostCode_ +
         ", isDefault: " + (isDefault_ ? "true" : "false") + ")";
}

std::size_t LineItemTypeMapping::hashCode() const {
  const std::hash<std::string> text;
  std::size_t hash = text(lineItemType_);
  hash = hash * 31 + text(targetCostCode_);
  return hash * 31 + std::hash<bool>()(isDefault_);
}

std::vector<LineItemTypeMapping> FergusSettings::lineItemTypeMappings() const {
  std::vector<LineItemTypeMapping> mappings;
  const Json* list = findValue(customSettings(), "lineItemTypeMappings");
  if (!list || !list->is_array()) return mappings;
  for (const Json& element : *list) {
    mappings.push_back(LineItemTypeMapping::fromJson(expectObject(element, "lineItemTypeMappings")));
  }
  return mappings;
}

}  // namespace tessarel
