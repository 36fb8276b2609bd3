#pragma once

// The document a summary fragment is shown in, built from the theme. Pure.

#include <optional>
#include <string>
#include <string_view>

#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {

struct ThemeData;

// The theme's sizes the stylesheet reads; a size the theme leaves out falls back (body 15, h1 24, h2 16, h3 14).
struct SummaryTypeScale {
  std::optional<double> bodyLarge;
  std::optional<double> headlineSmall;
  std::optional<double> titleMedium;
  std::optional<double> titleSmall;
};

struct SummaryStyleInputs {
  ColorScheme colors;
  bool dark = false;
  SummaryTypeScale sizes;
};

[[nodiscard]] SummaryStyleInputs summaryStyleInputsOf(const ThemeData& theme);

// The style element of a summary document; a padding above 0 pads the content by it, rounded to whole pixels.
[[nodiscard]] std::string summaryStylesheet(const SummaryStyleInputs& style, double padding);

// The whole document: a policy that loads nothing from elsewhere and runs only the height script (measured mode,
// marked with `nonce`; no script at all otherwise), the stylesheet, and the cleaned fragment in "__summary_root".
// `nonce` is fresh secure randomness per document, in base64.
[[nodiscard]] std::string summaryHtmlDocument(const SummaryStyleInputs& style, std::string_view fragment, bool measure,
                                              double padding, std::string_view nonce);

// The height script of a measured document: reports the root's height through the bridge handler
// "summaryContentHeight" whenever it changes.
[[nodiscard]] std::string_view summaryHeightScript();

// The agent's fragment cleaned by the snapshot rules, but that its links to http, https and mailto addresses stay.
[[nodiscard]] std::string cleanSummaryFragment(std::string_view fragment);

// "rgba(R,G,B,A)" with A in exactly three decimals: the given alpha, else the colour's own opacity.
[[nodiscard]] std::string cssColor(Color color, std::optional<double> alpha = std::nullopt);

}  // namespace tessarel
