/*
 * Holds the table of editable text sections and the small rules that decide what the details view
 * shows and reports for an item.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_details_sections.h"

namespace tessarel::LineItemDetailsSections {

const std::vector<TextSection>& textSections() {
  // The order matters: the view places the first entry above the warning and the rest below it.
  // The table is static because the view's edit handlers keep references to its entries, which
  // must outlive the widgets.
  static const std::vector<TextSection> sections{
      {"Description", "No description available", "Edit Description", "description", &LineItem::description},
      {"Explanation", "No explanation available", "Edit Explanation", "explanation", &LineItem::explanation},
      {"Inclusions", "No inclusions available", "Edit Inclusions", "inclusions", &LineItem::inclusions},
      {"Exclusions", "No exclusions available", "Edit Exclusions", "exclusions", &LineItem::exclusions},
  };
  return sections;
}

std::string title(const LineItem& item) { return item.name.value_or(kUnnamed); }

std::string idText(const LineItem& item) { return "ID: " + item.id.value_or(""); }

bool hasContent(const std::optional<std::string>& text) { return text && !text->empty(); }

bool showsWarning(const LineItem& item) { return hasContent(item.warningMessage); }

Json textUpdate(const TextSection& section, const std::string& text) { return Json{{section.updateKey, text}}; }

}  // namespace tessarel::LineItemDetailsSections
