#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/code_compliance.h"

namespace tessarel {

class LineItem;

// What the details view's "Code Compliance" section and its two dialogs decide without a window.
namespace LineItemCodeComplianceRules {

// Entries the section shows as cards; the rest are behind the link.
inline constexpr std::size_t kCardsShown = 3;
// Description characters a card shows before "...".
inline constexpr std::size_t kDescriptionExcerptLength = 50;

inline constexpr const char* kSectionTitle = "Code Compliance";
inline constexpr const char* kDetailsTitle = "Code Compliance Details";
inline constexpr const char* kAddTitle = "Add Code Compliance";
inline constexpr const char* kNoData = "No data";
inline constexpr const char* kCodeLabel = "Code *";
inline constexpr const char* kCodeHint = "Enter compliance code";
inline constexpr const char* kCodeRequired = "Code is required";
inline constexpr const char* kDescriptionLabel = "Description";
inline constexpr const char* kDescriptionHint = "Enter description (optional)";
inline constexpr const char* kCategoryLabel = "Category";
inline constexpr const char* kStatusLabel = "Compliance Status";
inline constexpr const char* kNotSpecified = "Not specified";
inline constexpr const char* kUpdateKey = "codeCompliances";

// The card's category badge: "GENERAL" also for an entry without a category.
[[nodiscard]] std::string categoryBadge(std::optional<ComplianceCategory> category);

// The description as a card shows it: whole up to 50 characters (code points, never a cut inside one), else its
// first 50 followed by "...".
[[nodiscard]] std::string descriptionExcerpt(std::string_view description);

// The link under the cards: "Details" for up to three entries, else "+" and the entries beyond three and " more".
[[nodiscard]] std::string linkText(std::size_t entryCount);

// The add dialog's dropdown choices, "Not specified" (none) first.
struct CategoryChoice {
  const char* label;
  std::optional<ComplianceCategory> value;
};
struct StatusChoice {
  const char* label;
  std::optional<ComplianceStatus> value;
};
[[nodiscard]] const std::vector<CategoryChoice>& categoryChoices();
[[nodiscard]] const std::vector<StatusChoice>& statusChoices();

// The add dialog's input as typed and chosen.
struct Draft {
  std::string code;
  std::string description;
  std::optional<ComplianceCategory> category;
  std::optional<ComplianceStatus> status;
};

// "Code is required" for a code that is blank after trimming; none otherwise.
[[nodiscard]] std::optional<std::string> codeError(std::string_view code);

// The entry "Add" hands on: the wall time in whole milliseconds as its id, the trimmed code, the trimmed
// description or none when that is blank, category and status as chosen. The draft must pass codeError.
[[nodiscard]] CodeCompliance buildEntry(const Draft& draft, std::int64_t wallMillis);

// {"codeCompliances": every entry's JSON form, in order}.
[[nodiscard]] Json updateFor(const std::vector<CodeCompliance>& entries);

}  // namespace LineItemCodeComplianceRules

// The entries the details view shows. An added entry is shown from this copy, never written into the record the
// view was given: the host saves it optimistically and, when the save fails, rolls back its own record, which then
// must not keep an entry the server never stored. The copy lasts until the view's next item.
class LineItemCompliancePending {
 public:
  // The view's item changed (or was given again): show the item's own entries from now on.
  void itemChanged() { pending_.reset(); }

  // The entries to show for `item`: the pending copy while there is one, else the item's (none when missing).
  [[nodiscard]] std::vector<CodeCompliance> shown(const LineItem& item) const;

  // Appends `entry` to what is shown and answers the update to report, the whole new list.
  [[nodiscard]] Json add(const LineItem& item, CodeCompliance entry);

 private:
  std::optional<std::vector<CodeCompliance>> pending_;
};

}  // namespace tessarel
