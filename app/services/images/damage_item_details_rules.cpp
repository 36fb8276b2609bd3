#include "app/services/images/damage_item_details_rules.h"

#include <algorithm>

#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {

namespace {

constexpr std::size_t kShownCompliances = 3;
constexpr std::size_t kDescriptionCharacters = 50;

// The byte length of the first `count` UTF-8 characters of `text` (all of it when shorter).
std::size_t prefixBytes(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == count) return i;
    ++characters;
  }
  return text.size();
}

}  // namespace

std::string damageHeadingText(const DamageItem& item) {
  if (item.damageType) return item.damageType->toString();
  if (item.name && !item.name->empty()) return *item.name;
  return "Unknown Damage";
}

std::string damageHeadingPrefill(const DamageItem& item) {
  if (item.damageType) return item.damageType->toString();
  return item.name.value_or("");
}

Json damageHeadingUpdate(const std::string& text) { return Json{{"name", text}}; }

DamageTextFieldLook damageTextFieldLook(DamageTextField field) {
  if (field == DamageTextField::description) {
    return {"Description", "Edit Description", "No description available", "description"};
  }
  return {"Explanation", "Edit Explanation", "No explanation available", "explanation"};
}

std::optional<std::string> damageTextOf(const DamageItem& item, DamageTextField field) {
  const auto& text = field == DamageTextField::description ? item.description : item.explanation;
  if (!text || text->empty()) return std::nullopt;
  return text;
}

Json damageTextUpdate(DamageTextField field, const std::string& text) {
  return Json{{std::string(damageTextFieldLook(field).key), text}};
}

ComplianceListLook complianceListLook(const std::optional<std::vector<CodeCompliance>>& compliances) {
  ComplianceListLook look;
  if (!compliances || compliances->empty()) return look;
  const std::size_t count = compliances->size();
  look.cards = std::min(count, kShownCompliances);
  look.chipText = count > kShownCompliances ? "+" + std::to_string(count - kShownCompliances) + " more" : "Details";
  return look;
}

std::string complianceCategoryText(const std::optional<ComplianceCategory>& typed,
                                   const std::optional<std::string>& raw) {
  if (typed) return *typed == ComplianceCategory::specific ? "SPECIFIC" : "GENERAL";
  if (raw) return *raw;
  return "General";
}

std::optional<std::uint32_t> complianceCategoryColor(std::string_view categoryText) {
  const std::string lower = lowerCaseAscii(categoryText);
  if (lower == "building") return 0xFF3B82F6;
  if (lower == "fire") return 0xFFEF4444;
  if (lower == "electrical") return 0xFFF59E0B;
  if (lower == "plumbing") return 0xFF06B6D4;
  if (lower == "accessibility") return 0xFF10B981;
  if (lower == "energy") return 0xFFF97316;
  return std::nullopt;
}

std::optional<ComplianceStatus> complianceStatusOf(const std::optional<ComplianceStatus>& typed,
                                                   const std::optional<std::string>& raw) {
  if (typed) return typed;
  if (raw) return ComplianceStatus::fromString(*raw);
  return std::nullopt;
}

std::optional<std::uint32_t> complianceStatusColor(ComplianceStatus status) {
  switch (status) {
    case ComplianceStatus::compliant:
      return 0xFF10B981;
    case ComplianceStatus::nonCompliant:
      return std::nullopt;
    case ComplianceStatus::required:
      return 0xFFF59E0B;
  }
  return std::nullopt;
}

std::optional<std::string> complianceDescriptionText(const std::optional<std::string>& typed,
                                                     const std::optional<std::string>& raw) {
  const std::string text = typed ? *typed : raw.value_or("No description");
  if (text.empty() || text == "No description") return std::nullopt;
  const std::size_t cut = prefixBytes(text, kDescriptionCharacters);
  if (cut == text.size()) return text;
  return text.substr(0, cut) + "...";
}

}  // namespace tessarel
