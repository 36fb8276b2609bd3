/*
 * Decides which units fit a typed text, with one rule for a single unit and for whole lists.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_suggestions.h"

#include "shared/src/models/units.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool lineItemUnitMatches(std::string_view text, std::string_view unit) {
  // " M " becomes "m", which is found in "m2" and in "mm".
  const std::string query = lowerCaseAscii(trimText(text));
  return query.empty() || lowerCaseAscii(unit).find(query) != std::string::npos;
}

std::vector<std::string> lineItemUnitSuggestions(std::string_view text, const std::vector<std::string>& units) {
  std::vector<std::string> result;
  for (const auto& unit : units) {
    // A unit listed twice is offered twice, and no match gives an empty list.
    if (lineItemUnitMatches(text, unit)) result.push_back(unit);
  }
  return result;
}

std::vector<std::string> lineItemUnitSuggestionsForSystem(std::string_view text,
                                                          std::optional<std::string_view> unitSystem) {
  return lineItemUnitSuggestions(text, lineItemUnitOptionsForSystem(unitSystem));
}

}  // namespace tessarel
