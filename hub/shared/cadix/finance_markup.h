#pragma once

#include <optional>
#include <string>

#include "shared/src/theme/color.h"

namespace tessarel {
struct ThemeData;
}

// The Pango markup of the finance sections' texts, sized in logical pixels as the section frame sizes its own.
namespace cadix {

// `text` in tabular figures of the monospaced family at `pixels`.
[[nodiscard]] std::string financeMonoMarkup(const std::string& text, tessarel::Color color, double pixels, int weight,
                                            std::optional<double> letterSpacing = std::nullopt);

// `text` in the small label style with letter spacing 1.4: the sections' upper-case headings.
[[nodiscard]] std::string financeEyebrowMarkup(const tessarel::ThemeData& theme, const std::string& text,
                                               tessarel::Color color);

// `text` at `pixels` in `color` with `weight`.
[[nodiscard]] std::string financeTextMarkup(const std::string& text, tessarel::Color color, double pixels,
                                            int weight = 400);

}  // namespace cadix
