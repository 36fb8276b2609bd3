#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

class FergusSettings;

// One line-item type the Fergus card maps to a sales account code.
struct FergusMappingField {
  std::string_view lineItemType;
  std::string_view label;
  std::string_view hint;
};

// In the order the card shows them and every loop walks them.
inline constexpr std::array<FergusMappingField, 6> kFergusMappingFields{{
    {"MATERIAL", "Material Sales Account Code", "Account code for material line items (e.g., 800)"},
    {"LABOUR", "Labour Sales Account Code", "Account code for labour line items (e.g., 810)"},
    {"EQUIPMENT", "Equipment Sales Account Code", "Account code for equipment line items (e.g., 820)"},
    {"SUBCONTRACT", "Subcontract Sales Account Code", "Account code for subcontract line items (e.g., 830)"},
    {"OVERHEAD", "Overhead Sales Account Code", "Account code for overhead line items (e.g., 840)"},
    {"SITESERVICE", "Site Service Sales Account Code", "Account code for site service line items (e.g., 850)"},
}};

// What the token field shows for a stored token, which the client never receives back.
inline constexpr std::string_view kStoredTokenMask = "**********";

// True for an empty token or one of asterisks only: the stored token stays.
[[nodiscard]] bool isAsteriskValue(std::string_view token);

// Line-item type to the text of its field.
using FergusMappingTexts = std::map<std::string, std::string, std::less<>>;

// {"lineItemTypeMappings": [...]} of the filled fields (trimmed), in field order; none when none is filled.
[[nodiscard]] std::optional<Json> fergusCustomSettings(const FergusMappingTexts& texts);
// Each field's text from the stored mappings: the first of its type, else empty.
[[nodiscard]] FergusMappingTexts fergusMappingTexts(const FergusSettings* settings);

// What "Save" / "Add Account" / "Enable Account" does with the form as it stands.
struct FergusSavePlan {
  enum class Kind { refuse, create, update };
  Kind kind = Kind::refuse;
  // The info toast of a refusal.
  std::string refusal;
  // The token to send; none keeps the stored one.
  std::optional<std::string> token;
  bool sendCustomSettings = false;
  std::string successToast;
  std::string failurePrefix;
};
[[nodiscard]] FergusSavePlan planFergusSave(bool addingNew, bool configured, bool enabled, std::string_view tokenText,
                                            std::string_view nameText);

// The info toast that stops a connection test, or none: only an account that is not enabled needs a typed token.
[[nodiscard]] std::optional<std::string> fergusTestRefusal(bool enabled, std::string_view tokenText);

// The save button's caption.
[[nodiscard]] std::string fergusSaveLabel(bool addingNew, bool configured, bool enabled);

}  // namespace tessarel
