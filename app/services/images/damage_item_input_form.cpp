#include "app/services/images/damage_item_input_form.h"

#include <algorithm>

#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

constexpr std::uint32_t kGreen = 0xFF10B981;
constexpr std::uint32_t kAmber = 0xFFF59E0B;
constexpr std::uint32_t kRed = 0xFFEF4444;

bool isBlank(std::string_view text) { return trimText(text).empty(); }

}  // namespace

DamageItemFormValues initialDamageItemForm(const DamageItem* editing) {
  DamageItemFormValues values;
  values.name = std::string(kNewDamageItemName);
  values.severity = "Medium";
  if (editing == nullptr) return values;
  if (editing->name) values.name = *editing->name;
  if (editing->description && !isBlank(*editing->description)) values.descriptionMarkdown = *editing->description;
  values.materials = editing->materials.value_or("");
  values.damageType = editing->damageType.value_or(DamageType::impact);
  values.damageCause = editing->damageCause;
  if (editing->severity && std::find(kDamageSeverityLevels.begin(), kDamageSeverityLevels.end(), *editing->severity) !=
                               kDamageSeverityLevels.end()) {
    values.severity = *editing->severity;
  }
  values.policyPayoutType = editing->policyPayoutType;
  return values;
}

std::string_view refusalText(DamageItemFormRefusal refusal) {
  switch (refusal) {
    case DamageItemFormRefusal::nameMissing:
      return "Please enter an issue name";
    case DamageItemFormRefusal::descriptionMissing:
      return "Please enter a description";
  }
  return {};
}

std::variant<DamageItemData, DamageItemFormRefusal> confirmDamageItemForm(const DamageItemFormValues& values) {
  const std::string_view name = trimText(values.name);
  if (name.empty()) return DamageItemFormRefusal::nameMissing;
  const std::string_view description = trimText(values.descriptionMarkdown);
  if (description.empty()) return DamageItemFormRefusal::descriptionMissing;
  DamageItemData data;
  data.name = std::string(name);
  data.description = std::string(description);
  data.damageType = values.damageType;
  data.damageCause = values.damageCause;
  data.severity = values.severity;
  const std::string_view materials = trimText(values.materials);
  if (!materials.empty()) data.materials = std::string(materials);
  data.policyPayoutType = values.policyPayoutType;
  return data;
}

DamageItemDialogTexts damageItemDialogTexts(bool editing) {
  if (editing) {
    return {"Edit Damage Item", "Update the details for this issue", "Press Esc to cancel \u2022 Enter to save",
            "Save Changes"};
  }
  return {"New Damage Item", "Provide details for the issue in the selected area",
          "Press Esc to cancel \u2022 Enter to create", "Create Issue"};
}

std::optional<std::string> areaBadgeText(const std::optional<std::vector<double>>& boundingBox) {
  if (!boundingBox || boundingBox->size() < 4) return std::nullopt;
  const auto& box = *boundingBox;
  return "Area: " + formatFixed(box[2] - box[0], 1) + "% \u00d7 " + formatFixed(box[3] - box[1], 1) + "%";
}

std::string_view damageCauseChoiceLabel(DamageCause cause) {
  switch (cause) {
    case DamageCause::accidental:
      return "accidental";
    case DamageCause::wearAndTear:
      return "wearAndTear";
    case DamageCause::gradual:
      return "gradual";
    case DamageCause::maintenance:
      return "maintenance";
  }
  return {};
}

std::uint32_t severityDotColor(std::string_view level) {
  if (level == "Low") return kGreen;
  if (level == "Medium") return kAmber;
  return kRed;
}

DialogKeyAction damageItemDialogKeyAction(DialogKey key, bool isRepeat, bool descriptionHasFocus) {
  if (isRepeat) return DialogKeyAction::passOn;
  switch (key) {
    case DialogKey::escape:
      return DialogKeyAction::cancel;
    case DialogKey::enter:
      return descriptionHasFocus ? DialogKeyAction::passOn : DialogKeyAction::confirm;
    case DialogKey::other:
      return DialogKeyAction::passOn;
  }
  return DialogKeyAction::passOn;
}

}  // namespace tessarel
