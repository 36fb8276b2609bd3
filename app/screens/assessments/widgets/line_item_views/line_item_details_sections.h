#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// What the line-item details view decides without a window: its header texts, its four editable text sections and
// which foldable sections are open.
namespace LineItemDetailsSections {

inline constexpr const char* kUnnamed = "Unnamed Line Item";
inline constexpr const char* kCostTitle = "How cost calculated";
inline constexpr const char* kCostPlaceholder = "No cost calculation details available";
inline constexpr const char* kSourcesTitle = "Sources";
inline constexpr const char* kSourcesPlaceholder = "No source citations available";
inline constexpr const char* kWarningTitle = "Warning";

// One of Description, Explanation, Inclusions and Exclusions.
struct TextSection {
  const char* title;
  const char* placeholder;
  const char* dialogTitle;
  const char* updateKey;
  std::optional<std::string> LineItem::*field;
};

[[nodiscard]] const std::vector<TextSection>& textSections();

// The name, "Unnamed Line Item" only when it has none (an empty name stays empty).
[[nodiscard]] std::string title(const LineItem& item);
// "ID: " and the id.
[[nodiscard]] std::string idText(const LineItem& item);
// Present and not empty; blanks count as content.
[[nodiscard]] bool hasContent(const std::optional<std::string>& text);
// The warning section shows for a message with content.
[[nodiscard]] bool showsWarning(const LineItem& item);
// The one-key update a saved text section reports: the text exactly as saved.
[[nodiscard]] Json textUpdate(const TextSection& section, const std::string& text);

// The titles the user unfolded, kept by title so the same section stays unfolded for the next item shown.
class Unfolded {
 public:
  // A section with content is always open (and does not fold); one without is open once unfolded.
  [[nodiscard]] bool isOpen(const std::string& sectionTitle, bool hasContent) const {
    return hasContent || titles_.contains(sectionTitle);
  }
  void toggle(const std::string& sectionTitle) {
    if (!titles_.erase(sectionTitle)) titles_.insert(sectionTitle);
  }

 private:
  std::set<std::string> titles_;
};

}  // namespace LineItemDetailsSections
}  // namespace tessarel
