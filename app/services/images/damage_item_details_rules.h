#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/code_compliance.h"
#include "shared/src/models/damage_item.h"

namespace tessarel {

// The details view's heading: the type's label, else the name, else "Unknown Damage".
[[nodiscard]] std::string damageHeadingText(const DamageItem& item);
// What the heading editor opens with: the type's label, else the name, else nothing. Saving it renames the item.
[[nodiscard]] std::string damageHeadingPrefill(const DamageItem& item);
// {"name": text}: the heading edit always renames, whatever the type.
[[nodiscard]] Json damageHeadingUpdate(const std::string& text);

// The two long texts of an item, each edited in the text dialog.
enum class DamageTextField { description, explanation };
struct DamageTextFieldLook {
  std::string_view title;        // "Description"
  std::string_view dialogTitle;  // "Edit Description"
  std::string_view emptyText;    // "No description available"
  std::string_view key;          // "description"
};
[[nodiscard]] DamageTextFieldLook damageTextFieldLook(DamageTextField field);
// The item's text, none when missing or empty.
[[nodiscard]] std::optional<std::string> damageTextOf(const DamageItem& item, DamageTextField field);
// {key: text}.
[[nodiscard]] Json damageTextUpdate(DamageTextField field, const std::string& text);

// The compliance list: at most three cards, then a chip; none given (or none at all) shows the "No data" row.
struct ComplianceListLook {
  std::size_t cards = 0;
  std::optional<std::string> chipText;  // "Details" for one to three, "+N more" beyond; none for the "No data" row
};
[[nodiscard]] ComplianceListLook complianceListLook(const std::optional<std::vector<CodeCompliance>>& compliances);

// One compliance card's badge and texts. `raw...` are the values as received, used when the typed one is missing.
// The category reads "GENERAL"/"SPECIFIC" when typed, else the raw text, else "General"; the badge shows it
// upper-cased.
[[nodiscard]] std::string complianceCategoryText(const std::optional<ComplianceCategory>& typed,
                                                 const std::optional<std::string>& raw);
// The badge colour (ARGB) for the category text in lower case; none for the theme's primary colour.
[[nodiscard]] std::optional<std::uint32_t> complianceCategoryColor(std::string_view categoryText);
// The typed status, else the raw text read as a status, else none (no status badge).
[[nodiscard]] std::optional<ComplianceStatus> complianceStatusOf(const std::optional<ComplianceStatus>& typed,
                                                                 const std::optional<std::string>& raw);
// The status badge colour (ARGB); none for the theme's error colour (non-compliant).
[[nodiscard]] std::optional<std::uint32_t> complianceStatusColor(ComplianceStatus status);
// The shown description: typed, else raw; none when empty or "No description"; past 50 characters cut with "...".
[[nodiscard]] std::optional<std::string> complianceDescriptionText(const std::optional<std::string>& typed,
                                                                   const std::optional<std::string>& raw);

}  // namespace tessarel
