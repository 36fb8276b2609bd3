/*
 * Turns compliance entries and typed input into the texts, choices, checks and JSON updates that
 * the section and its dialogs need. A draft goes through codeError first, then buildEntry makes
 * the entry, and LineItemCompliancePending::add appends it and reports the whole list through
 * updateFor. The pending copy is the only changing state here; it overrides the item's entries
 * until itemChanged drops it.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_rules.h"

#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace LineItemCodeComplianceRules {
namespace {

// The byte length of the first `count` code points of UTF-8 `text` (all of it when shorter); continuation bytes
// never start a code point.
std::size_t prefixBytes(std::string_view text, std::size_t count, bool* cut) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Tested before counting, so a text of exactly `count` points is not cut. With count 2, "aé"
    // runs to its end at 3 bytes, while "aéb" stops at byte 3 with the cut flag set.
    if (points == count) {
      *cut = true;
      return i;
    }
    ++points;
  }
  *cut = false;
  return text.size();
}

}  // namespace

std::string categoryBadge(std::optional<ComplianceCategory> category) {
  return category == ComplianceCategory::specific ? "SPECIFIC" : "GENERAL";
}

std::string descriptionExcerpt(std::string_view description) {
  bool cut = false;
  const std::size_t bytes = prefixBytes(description, kDescriptionExcerptLength, &cut);
  if (!cut) return std::string(description);
  return std::string(description.substr(0, bytes)) + "...";
}

std::string linkText(std::size_t entryCount) {
  if (entryCount <= kCardsShown) return "Details";
  // The return above keeps this unsigned subtraction from wrapping; five entries give "+2 more".
  return "+" + std::to_string(entryCount - kCardsShown) + " more";
}

const std::vector<CategoryChoice>& categoryChoices() {
  static const std::vector<CategoryChoice> choices{{kNotSpecified, std::nullopt},
                                                   {"General", ComplianceCategory::general},
                                                   {"Specific", ComplianceCategory::specific}};
  return choices;
}

const std::vector<StatusChoice>& statusChoices() {
  static const std::vector<StatusChoice> choices{{kNotSpecified, std::nullopt},
                                                 {"Compliant", ComplianceStatus::compliant},
                                                 {"Non-Compliant", ComplianceStatus::nonCompliant},
                                                 {"Required", ComplianceStatus::required}};
  return choices;
}

std::optional<std::string> codeError(std::string_view code) {
  if (trimText(code).empty()) return std::string(kCodeRequired);
  return std::nullopt;
}

CodeCompliance buildEntry(const Draft& draft, std::int64_t wallMillis) {
  CodeCompliance entry;
  // Entries built within the same millisecond get the same id.
  entry.id = std::to_string(wallMillis);
  entry.code = std::string(trimText(draft.code));
  const std::string_view description = trimText(draft.description);
  if (!description.empty()) entry.description = std::string(description);
  entry.category = draft.category;
  entry.status = draft.status;
  return entry;
}

Json updateFor(const std::vector<CodeCompliance>& entries) {
  Json list = Json::array();
  for (const auto& entry : entries) list.push_back(entry.toJson());
  return Json{{kUpdateKey, std::move(list)}};
}

}  // namespace LineItemCodeComplianceRules

std::vector<CodeCompliance> LineItemCompliancePending::shown(const LineItem& item) const {
  if (pending_) return *pending_;
  return item.codeCompliances.value_or(std::vector<CodeCompliance>{});
}

Json LineItemCompliancePending::add(const LineItem& item, CodeCompliance entry) {
  // Starting from shown() keeps earlier additions: for an item that still holds two entries, two
  // adds in a row report three and then four.
  std::vector<CodeCompliance> entries = shown(item);
  entries.push_back(std::move(entry));
  pending_ = entries;
  return LineItemCodeComplianceRules::updateFor(entries);
}

}  // namespace tessarel
