/*
 * Turns the texts of the Fergus settings form into what a save sends, and stored settings back
 * into texts. fergusMappingTexts fills the mapping fields, fergusCustomSettings builds the JSON
 * from them, and both walk kFergusMappingFields so that they agree on types and order.
 * planFergusSave decides between refusing, creating and updating, and hands back a plan without
 * performing it. The functions keep no state between calls.
 */
#include "shared/src/providers/integrations/fergus_settings_form.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "shared/src/models/integration_settings.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool isAsteriskValue(std::string_view token) {
  return std::all_of(token.begin(), token.end(), [](char c) { return c == '*'; });
}

// With only MATERIAL " 800 " and a blank LABOUR in the texts, the result holds one mapping,
// MATERIAL to "800"; with both blank it is none rather than an empty list.
std::optional<Json> fergusCustomSettings(const FergusMappingTexts& texts) {
  Json mappings = Json::array();
  for (const FergusMappingField& field : kFergusMappingFields) {
    const auto found = texts.find(field.lineItemType);
    if (found == texts.end()) continue;
    const std::string code(trimText(found->second));
    if (code.empty()) continue;
    Json mapping = Json::object();
    mapping["lineItemType"] = std::string(field.lineItemType);
    mapping["targetCostCode"] = code;
    mapping["isDefault"] = false;
    mappings.push_back(std::move(mapping));
  }
  if (mappings.empty()) return std::nullopt;
  Json settings = Json::object();
  settings["lineItemTypeMappings"] = std::move(mappings);
  return settings;
}

FergusMappingTexts fergusMappingTexts(const FergusSettings* settings) {
  FergusMappingTexts texts;
  // Every type gets a key before anything can return early, so null settings or an unreadable list
  // still yield a complete set of empty texts.
  for (const FergusMappingField& field : kFergusMappingFields) texts[std::string(field.lineItemType)] = "";
  if (!settings) return texts;
  std::vector<LineItemTypeMapping> stored;
  try {
    stored = settings->lineItemTypeMappings();
  } catch (const std::exception&) {
    // An unreadable list fills nothing; the next save writes a sound one.
    return texts;
  }
  for (const FergusMappingField& field : kFergusMappingFields) {
    for (const LineItemTypeMapping& mapping : stored) {
      if (mapping.lineItemType() == field.lineItemType) {
        texts[std::string(field.lineItemType)] = mapping.targetCostCode();
        break;
      }
    }
  }
  return texts;
}

FergusSavePlan planFergusSave(bool addingNew, bool configured, bool enabled, std::string_view tokenText,
                              std::string_view nameText) {
  const std::string token(trimText(tokenText));
  const bool keep = isAsteriskValue(token);
  // A new plan starts as refuse, so the refusing branches set only the text.
  FergusSavePlan plan;
  if (addingNew) {
    if (keep) {
      plan.refusal = "Please enter a valid API token";
    } else if (trimText(nameText).empty()) {
      plan.refusal = "Please enter a display name for this account";
    } else {
      plan.kind = FergusSavePlan::Kind::create;
      plan.token = token;
      plan.sendCustomSettings = true;
      plan.successToast = "New Fergus account added successfully!";
      plan.failurePrefix = "Error adding account: ";
    }
    return plan;
  }
  // Enabling with the saved token leaves sendCustomSettings false, so mapping texts edited in the
  // form are not part of this update.
  if (configured && !enabled && keep) {
    plan.kind = FergusSavePlan::Kind::update;
    plan.successToast = "Integration enabled successfully using saved credentials!";
    plan.failurePrefix = "Error enabling integration: ";
  } else if (configured && enabled && keep) {
    plan.kind = FergusSavePlan::Kind::update;
    plan.sendCustomSettings = true;
    plan.successToast = "Settings saved successfully!";
    plan.failurePrefix = "Error saving settings: ";
  } else if (!keep) {
    plan.kind = FergusSavePlan::Kind::update;
    plan.token = token;
    plan.sendCustomSettings = true;
    plan.successToast = "Settings saved successfully! Your API token is stored securely.";
    plan.failurePrefix = "Error saving settings: ";
  } else {
    // What remains is an integration that is not configured and a blank or masked token, so an
    // update would have no token to send.
    plan.refusal = "Please enter a valid API token";
  }
  return plan;
}

std::optional<std::string> fergusTestRefusal(bool enabled, std::string_view tokenText) {
  if (enabled) return std::nullopt;
  const std::string_view token = trimText(tokenText);
  if (token.empty() || token == kStoredTokenMask) return "Please enter a valid API token before testing";
  return std::nullopt;
}

std::string fergusSaveLabel(bool addingNew, bool configured, bool enabled) {
  // addingNew outranks the other two flags, as it does in planFergusSave, so caption and action
  // agree.
  if (addingNew) return "Add Account";
  if (configured && !enabled) return "Enable Account";
  return "Save Settings";
}

}  // namespace tessarel
