#pragma once

// The document a summary fragment is shown in, built from the theme. Pure.

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/theme/color.h"

namespace tessarel {

// "rgba(R,G,B,A)" with A in exactly three decimals: the given alpha, else the colour's own opacity.
// The agent's fragment cleaned by the snapshot rules, but that its links to http, https and mailto addresses stay.
[[nodiscard]] std::string cleanSummaryFragment(std::string_view fragment);

[[nodiscard]] std::string cssColor(Color color, std::optional<double> alpha = std::nullopt);

}  // namespace tessarel
