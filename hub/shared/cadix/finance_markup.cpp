/*
 * Builds Pango markup strings for finance texts by converting pixel sizes to points and handing
 * text and style to textSpan. The monospaced variant adds an outer span around that result.
 */
#include "hub/shared/cadix/finance_markup.h"

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

// Pango points of a size given in logical pixels.
constexpr double kPointsPerPixel = 0.75;

}  // namespace

// The outer span carries the font family and the tabular figures, the inner one colour, size,
// weight and spacing. A 16 pixel text comes out at 12 points.
std::string financeMonoMarkup(const std::string& text, tessarel::Color color, double pixels, int weight,
                              std::optional<double> letterSpacing) {
  const tessarel::TextStyle mono = tessarel::AppTheme::monoStyle(pixels);
  std::optional<double> spacing;
  // Spacing is scaled like the size; without a value it stays unset rather than becoming zero.
  if (letterSpacing) spacing = *letterSpacing * kPointsPerPixel;
  return "<span font_family=\"" + mono.fontFamily.value_or("monospace") + "\" font_features=\"tnum\">" +
         tessarel::textSpan(
             text,
             {.color = color, .points = pixels * kPointsPerPixel, .weight = weight, .letterSpacingPoints = spacing}) +
         "</span>";
}

std::string financeEyebrowMarkup(const tessarel::ThemeData& theme, const std::string& text, tessarel::Color color) {
  // The 1.4 pixel spacing becomes 1.05 points.
  return tessarel::textSpan(text, {.color = color,
                                   .points = theme.textTheme.labelSmall.fontSize * kPointsPerPixel,
                                   .weight = 600,
                                   .letterSpacingPoints = 1.4 * kPointsPerPixel});
}

std::string financeTextMarkup(const std::string& text, tessarel::Color color, double pixels, int weight) {
  return tessarel::textSpan(text, {.color = color, .points = pixels * kPointsPerPixel, .weight = weight});
}

}  // namespace cadix
