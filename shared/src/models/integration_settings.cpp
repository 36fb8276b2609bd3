/*
 * Decodes and encodes the settings of outside business systems and the line item mappings stored
 * among them. Incoming JSON is first read into a plain mutable struct through a field table and
 * then moved into the immutable record, so a bad value throws before a record exists. Settings are
 * written key by key, mappings through the table that also reads them. Provider-specific values
 * stay inside the custom settings object and are decoded each time they are asked for.
 */
#include "shared/src/models/integration_settings.h"

#include <functional>

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// The shared shape as it travels; the provider's defaults fill the texts it leaves out.
struct SettingsWire {
  // Optional, to tell a missing text from an empty one: only the missing one takes the provider's
  // default.
  std::optional<std::string> integrationId;
  std::string instanceId;
  std::optional<std::string> displayName;
  bool isEnabled = false;
  bool isConfigured = false;
  bool isDefault = false;
  // Starts as an object rather than null, so a record read without this key still holds {} for
  // lookups and output.
  Json customSettings = Json::object();
  std::optional<DateTime> updatedAt;
};

// Used for reading only. IntegrationSettings::toJson lists its keys by hand, so a new key has to
// be added in both places.
constexpr auto kSettingsFields = recordFields(
    field("integrationId", &SettingsWire::integrationId, text), field("instanceId", &SettingsWire::instanceId, text),
    field("displayName", &SettingsWire::displayName, text), field("isEnabled", &SettingsWire::isEnabled, flag),
    field("isConfigured", &SettingsWire::isConfigured, flag), field("isDefault", &SettingsWire::isDefault, flag),
    field("customSettings", &SettingsWire::customSettings, jsonObject),
    field("updatedAt", &SettingsWire::updatedAt, nonEmptyDate));

// The wire form of a mapping, which the record keeps immutable.
struct MappingWire {
  std::string lineItemType;
  std::string targetCostCode;
  bool isDefault = false;
};

constexpr auto kMappingFields =
    recordFields(field("lineItemType", &MappingWire::lineItemType, text, {.required = true}),
                 field("targetCostCode", &MappingWire::targetCostCode, text, {.required = true}),
                 field("isDefault", &MappingWire::isDefault, flag));

}  // namespace

IntegrationSettings::IntegrationSettings(const Json& object, std::string_view defaultId, std::string_view defaultName) {
  SettingsWire wire;
  readFields<kSettingsFields>(wire, expectObject(object, "IntegrationSettings"));
  // With the default "fergus", a missing id becomes "fergus".
  integrationId_ = wire.integrationId.value_or(std::string(defaultId));
  instanceId_ = std::move(wire.instanceId);
  displayName_ = wire.displayName.value_or(std::string(defaultName));
  isEnabled_ = wire.isEnabled;
  isConfigured_ = wire.isConfigured;
  isDefault_ = wire.isDefault;
  customSettings_ = std::move(wire.customSettings);
  updatedAt_ = wire.updatedAt;
}

// Applies no provider defaults: the caller supplies the id and the names, and what it leaves empty
// stays empty.
IntegrationSettings::IntegrationSettings(Fields fields)
    : integrationId_(std::move(fields.integrationId)),
      instanceId_(std::move(fields.instanceId)),
      displayName_(std::move(fields.displayName)),
      isEnabled_(fields.isEnabled),
      isConfigured_(fields.isConfigured),
      isDefault_(fields.isDefault),
      customSettings_(std::move(fields.customSettings)),
      updatedAt_(fields.updatedAt) {}

Json IntegrationSettings::toJson() const {
  Json json = Json::object();
  json["integrationId"] = integrationId_;
  json["instanceId"] = instanceId_;
  json["displayName"] = displayName_;
  json["isEnabled"] = isEnabled_;
  json["isConfigured"] = isConfigured_;
  json["isDefault"] = isDefault_;
  json["customSettings"] = customSettings_;
  if (updatedAt_) json["updatedAt"] = updatedAt_->toIso8601Utc();
  return json;
}

// The constructor checks only that the custom settings are an object, so a value of the wrong type
// in them surfaces here, on access.
std::optional<std::string> IntegrationSettings::customText(std::string_view key) const {
  return readString(customSettings_, key);
}

LineItemTypeMapping LineItemTypeMapping::fromJson(const Json& object) {
  // The mapping has no default constructor or setters, so the values are gathered here first.
  MappingWire wire;
  readFields<kMappingFields>(wire, expectObject(object, "LineItemTypeMapping"));
  return LineItemTypeMapping(std::move(wire.lineItemType), std::move(wire.targetCostCode), wire.isDefault);
}

Json LineItemTypeMapping::toJson() const {
  // The table points at members of MappingWire, so the values are copied into a temporary one for
  // writing.
  return writeFields<kMappingFields>(MappingWire{lineItemType_, targetCostCode_, isDefault_});
}

std::string LineItemTypeMapping::toString() const {
  return "LineItemTypeMapping(lineItemType: " + lineItemType_ + ", targetCostCode: " + targetCostCode_ +
         ", isDefault: " + (isDefault_ ? "true" : "false") + ")";
}

// Covers the same three members as operator==, so equal mappings hash alike. Were the text hashes
// 2 and 3, the steps would give 2 * 31 + 3 = 65, then 65 * 31 = 2015 plus the flag's hash.
// Overflow wraps, as the type is unsigned.
std::size_t LineItemTypeMapping::hashCode() const {
  const std::hash<std::string> text;
  std::size_t hash = text(lineItemType_);
  hash = hash * 31 + text(targetCostCode_);
  return hash * 31 + std::hash<bool>()(isDefault_);
}

std::vector<LineItemTypeMapping> FergusSettings::lineItemTypeMappings() const {
  const Json* list = findValue(customSettings(), "lineItemTypeMappings");
  // Lenient about the list itself: a text or a number under this key counts as no mappings. The
  // elements of a real list are still checked.
  if (!list || !list->is_array()) return {};
  return valuesOf<LineItemTypeMapping>(*list, "lineItemTypeMappings");
}

}  // namespace tessarel
