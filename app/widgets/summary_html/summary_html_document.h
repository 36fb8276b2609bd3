#pragma once

// The document a summary fragment is shown in, built from the theme. Pure.

#include <optional>
#include <string>

#include "shared/src/theme/color.h"

namespace tessarel {

// "rgba(R,G,B,A)" with A in exactly three decimals: the given alpha, else the colour's own opacity.
[[nodiscard]] std::string cssColor(Color color, std::optional<double> alpha = std::nullopt);

}  // namespace tessarel
