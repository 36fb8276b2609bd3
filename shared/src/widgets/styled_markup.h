#pragma once

#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

// The markup of a label drawn in one text style: Pango markup, sizes in logical pixels, the colour without its
// opacity (Pango takes none).

// What a span sets; whatever is left out stays the surrounding text's.
struct SpanStyle {
  std::optional<Color> color;
  std::optional<double> points;
  // A size named relative to the default font or the surrounding text ("small", "x-large", "smaller"), in place of
  // `points`.
  const char* namedSize = nullptr;
  std::optional<int> weight;
  bool underline = false;
  std::optional<double> letterSpacingPoints;
  std::optional<double> lineHeight;
};

// The one way app/ and shared/ build a Pango span: `markup` (already markup) in `style`.
[[nodiscard]] std::string markupSpan(const std::string& markup, const SpanStyle& style);
// `text` escaped, in `style`.
[[nodiscard]] std::string textSpan(const std::string& text, const SpanStyle& style);

// `markup` (already markup) in the style's size and weight and in `color`.
[[nodiscard]] std::string styledSpan(const std::string& markup, const TextStyle& style, Color color);
// `text` escaped, in the style's size and weight and in `color`.
[[nodiscard]] std::string styledText(const std::string& text, const TextStyle& style, Color color);

}  // namespace tessarel
