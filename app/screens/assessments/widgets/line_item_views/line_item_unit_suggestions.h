#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// Whether the unit field offers `unit` for its `text`: always while the text is blank, else when the unit's
// lower-case form contains the trimmed, lower-cased text.
[[nodiscard]] bool lineItemUnitMatches(std::string_view text, std::string_view unit);

// The units the unit field offers for its text: every unit when the text is blank, else those whose lower-case
// form contains the trimmed, lower-cased text, in list order and written as the list writes them.
[[nodiscard]] std::vector<std::string> lineItemUnitSuggestions(std::string_view text,
                                                               const std::vector<std::string>& units);

// The same over the list of a unit system ("imperial" in any case, else metric).
[[nodiscard]] std::vector<std::string> lineItemUnitSuggestionsForSystem(std::string_view text,
                                                                        std::optional<std::string_view> unitSystem);

}  // namespace tessarel
