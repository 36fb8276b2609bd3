/*
 * Turns the JSON settings of an integration into the record of its kind and writes the generic
 * kind back. The id picks one of four known decoders, and whatever they do not claim goes to the
 * generic one. That one splits the object by key: shared keys fill the base fields, the others are
 * carried along untouched, and writing joins both parts again.
 */
#include "shared/src/models/integrations/generic_integration_settings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, 8> kSharedSettingsKeys = {"integrationId",  "instanceId",   "displayName",
                                                                 "isEnabled",      "isConfigured", "isDefault",
                                                                 "customSettings", "updatedAt"};

bool isSharedSettingsKey(std::string_view key) {
  return std::find(kSharedSettingsKeys.begin(), kSharedSettingsKeys.end(), key) != kSharedSettingsKeys.end();
}

// Only a text that fails to parse is caught here; the type check comes first because get_ref
// throws on a value that is not a string.
std::optional<DateTime> lenientSettingsDate(const Json& object) {
  const Json* value = findValue(object, "updatedAt");
  if (value == nullptr || !value->is_string()) return std::nullopt;
  try {
    return DateTime::parse(value->get_ref<const std::string&>());
  } catch (const DateFormatError&) {
    return std::nullopt;
  }
}

std::string settingsKindOf(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // beyond ASCII can give.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

GenericIntegrationSettings GenericIntegrationSettings::fromJson(const Json& object, std::string_view fallbackId) {
  expectObject(object, "GenericIntegrationSettings");
  Fields fields;
  // The object's own id wins over the fallback, even when the caller chose the kind by another id.
  const std::string integrationId = readString(object, "integrationId").value_or(std::string(fallbackId));
  fields.integrationId = std::string(trimText(integrationId));
  fields.instanceId = readString(object, "instanceId").value_or("");
  fields.displayName = readString(object, "displayName").value_or("");
  fields.isEnabled = readBool(object, "isEnabled").value_or(false);
  fields.isConfigured = readBool(object, "isConfigured").value_or(false);
  fields.isDefault = readBool(object, "isDefault").value_or(false);
  if (const Json* custom = findValue(object, "customSettings"); custom && custom->is_object()) {
    fields.customSettings = *custom;
  }
  fields.updatedAt = lenientSettingsDate(object);
  Json extra = Json::object();
  // Shared keys are left out by name alone, so a "customSettings" sent as text ends up in neither
  // the fields nor the extras.
  for (const auto& [key, value] : object.items()) {
    if (!isSharedSettingsKey(key)) extra[key] = value;
  }
  return GenericIntegrationSettings(std::move(fields), std::move(extra));
}

Json GenericIntegrationSettings::toJson() const {
  Json json = extraFields_;
  // The qualified call reaches the base version; an unqualified one would recurse. The result
  // needs a name because items() only refers to it.
  const Json shared = IntegrationSettings::toJson();
  for (const auto& [key, value] : shared.items()) json[key] = value;
  return json;
}

std::shared_ptr<const IntegrationSettings> integrationSettingsFromJson(
    const Json& object, const std::optional<std::string>& integrationId) {
  expectObject(object, "IntegrationSettings");
  const std::string given = integrationId ? *integrationId : readString(object, "integrationId").value_or("");
  const std::string trimmed(trimText(given));
  // Lower case serves the comparison only: " Acme " is compared as "acme" but passed on as "Acme".
  const std::string kind = settingsKindOf(trimmed);
  if (kind == "fergus") return std::make_shared<const FergusSettings>(FergusSettings::fromJson(object));
  if (kind == "xero") return std::make_shared<const XeroSettings>(XeroSettings::fromJson(object));
  if (kind == "quickbooks") return std::make_shared<const QuickBooksSettings>(QuickBooksSettings::fromJson(object));
  if (kind == "myob") return std::make_shared<const MyobSettings>(MyobSettings::fromJson(object));
  return std::make_shared<const GenericIntegrationSettings>(GenericIntegrationSettings::fromJson(object, trimmed));
}

}  // namespace tessarel
