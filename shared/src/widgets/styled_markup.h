#pragma once

#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

// The markup of a label drawn in one text style: Pango markup, sizes in logical pixels, the colour without its
// opacity (Pango takes none).

// `markup` (already markup) in the style's size and weight and in `color`.
[[nodiscard]] std::string styledSpan(const std::string& markup, const TextStyle& style, Color color);
// `text` escaped, in the style's size and weight and in `color`.
[[nodiscard]] std::string styledText(const std::string& text, const TextStyle& style, Color color);

}  // namespace tessarel
