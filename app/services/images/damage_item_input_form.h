#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shared/src/models/damage_item.h"

namespace tessarel {

// What the damage item input dialog hands its caller on confirm; the caller saves it.
struct DamageItemData {
  std::string name;         // trimmed, never empty
  std::string description;  // markdown, trimmed, never empty
  DamageType damageType = DamageType::impact;
  std::optional<DamageCause> damageCause;
  std::string severity;  // one of kDamageSeverityLevels
  std::optional<std::string> materials;
  std::optional<PolicyPayoutType> policyPayoutType;

  bool operator==(const DamageItemData&) const = default;
};

inline constexpr std::array<std::string_view, 4> kDamageSeverityLevels = {"Low", "Medium", "High", "Critical"};
inline constexpr std::string_view kNewDamageItemName = "New Damage Item";

// The form's values as the user edits them.
struct DamageItemFormValues {
  std::string name;
  std::string descriptionMarkdown;
  std::string materials;
  DamageType damageType = DamageType::impact;
  std::optional<DamageCause> damageCause;
  std::string severity;
  std::optional<PolicyPayoutType> policyPayoutType;
};

// The opening values: a new item's defaults, or the item's own values, where a severity outside the four levels
// (case matters) opens as "Medium" and a missing type as impact.
[[nodiscard]] DamageItemFormValues initialDamageItemForm(const DamageItem* editing);

enum class DamageItemFormRefusal { nameMissing, descriptionMissing };
// "Please enter an issue name" (under the field) or "Please enter a description" (a toast).
[[nodiscard]] std::string_view refusalText(DamageItemFormRefusal refusal);

// The record to confirm with, or why the form cannot be confirmed yet; the name is checked first.
[[nodiscard]] std::variant<DamageItemData, DamageItemFormRefusal> confirmDamageItemForm(
    const DamageItemFormValues& values);

// The texts that depend on whether the dialog creates or edits.
struct DamageItemDialogTexts {
  std::string_view title;
  std::string_view subtitle;
  std::string_view keyboardHint;
  std::string_view confirmLabel;
};
[[nodiscard]] DamageItemDialogTexts damageItemDialogTexts(bool editing);

// "Area: 25.5% × 10.0%" for [10, 20, 35.5, 30]; none without a box of four numbers.
[[nodiscard]] std::optional<std::string> areaBadgeText(const std::optional<std::vector<double>>& boundingBox);

// The cause choice's label: the member name, "wearAndTear".
[[nodiscard]] std::string_view damageCauseChoiceLabel(DamageCause cause);

// The dot of a severity level (ARGB): Low green, Medium amber, High and Critical red.
[[nodiscard]] std::uint32_t severityDotColor(std::string_view level);

// What a key does in the dialog. Enter in the description editor is a line break there; everything else that is
// not a first key-down of Escape or Enter is passed on.
enum class DialogKey { escape, enter, other };
enum class DialogKeyAction { passOn, cancel, confirm };
[[nodiscard]] DialogKeyAction damageItemDialogKeyAction(DialogKey key, bool isRepeat, bool descriptionHasFocus);

// The error logged when a rewrite fails.
inline constexpr std::string_view kRewriteNameFailure = "Error rewriting damage item name: ";
inline constexpr std::string_view kRewriteDescriptionFailure = "Error rewriting damage item description: ";
inline constexpr std::string_view kRewriteBlankWarning = "Please enter some text before using AI rewrite";

}  // namespace tessarel
