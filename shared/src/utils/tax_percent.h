#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// A tax rate travels as a fraction (0.15 for 15 %) and is edited as percent text; these convert between the two for
// the tax fields and for the controllers behind them, which link no toolkit.

// A stored fraction as the percent text the user edits: 0.0825 gives "8.25", none gives "".
[[nodiscard]] std::string formatTaxPercent(std::optional<double> rate);
// The percent text ("%" and blanks allowed) as a fraction rounded to 6 decimals; none when empty or no number.
[[nodiscard]] std::optional<double> parseTaxPercent(std::string_view text);
// The error message for the percent text, none when it is valid (empty is valid).
[[nodiscard]] std::optional<std::string> validateTaxPercent(std::string_view text);

}  // namespace tessarel
