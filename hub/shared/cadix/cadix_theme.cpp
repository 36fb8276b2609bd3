/*
 * Derives the module's borders, corner radii and colours from a theme passed in, and builds the
 * confidence and source texts. Nothing is kept between calls, so a caller that wants to follow a
 * theme change has to ask again with the new theme. The radius functions replace a theme shape
 * with uneven corners by a fixed one, and the two source texts share one joining helper.
 */
#include "hub/shared/cadix/cadix_theme.h"

#include <cmath>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"

namespace cadix {
namespace {

using tessarel::BorderRadius;

// Our shapes are all corner radii: a plain one has four equal corners.
bool isPlainRadius(const BorderRadius& radius) {
  return radius.topLeft == radius.topRight && radius.topRight == radius.bottomRight &&
         radius.bottomRight == radius.bottomLeft;
}

// The separator is added only once there is text before it, so "a" and "b" with ", " give "a, b"
// with nothing trailing, and an empty list gives an empty string.
std::string joinedSources(const std::vector<std::string>& sources, const char* separator) {
  std::string joined;
  for (const std::string& source : sources) joined += (joined.empty() ? "" : separator) + source;
  return joined;
}

}  // namespace

std::optional<tessarel::BoxBorder> cadixChipSide(const tessarel::ThemeData& theme) { return theme.chipTheme.side; }

std::optional<tessarel::BoxBorder> cadixChipBorder(const tessarel::ThemeData& theme) { return cadixChipSide(theme); }

BorderRadius cadixChromeRadius(const tessarel::ThemeData& theme) {
  return isPlainRadius(theme.chipTheme.shape) ? theme.chipTheme.shape : tessarel::AppShape::pillBorder;
}

BorderRadius cadixCardRadius(const tessarel::ThemeData& theme) {
  return isPlainRadius(theme.cardTheme.shape) ? theme.cardTheme.shape : tessarel::AppShape::mdBorder;
}

CadixHatchDecoration cadixHatchDecoration(tessarel::Color fill, tessarel::Color accent) {
  return {.fill = fill, .accent = accent};
}

CadixChipColors cadixChipColors(const tessarel::ThemeData& theme, CadixChipVariant variant) {
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  const tessarel::ColorScheme& scheme = theme.colorScheme;
  switch (variant) {
    case CadixChipVariant::ai:
      return {palette.info, palette.info.withOpacity(0.10)};
    case CadixChipVariant::set:
      return {scheme.primary, scheme.primary.withOpacity(0.10)};
    case CadixChipVariant::ok:
      return {palette.emerald, palette.emerald.withOpacity(0.12)};
    case CadixChipVariant::warn:
      return {palette.warning, palette.warning.withOpacity(0.12)};
    case CadixChipVariant::bad:
      return {scheme.error, scheme.error.withOpacity(0.10)};
    // Leaves the switch for the return below it, which also gives any value outside the enum the
    // muted colours. There the text and the tint come from two different scheme colours.
    case CadixChipVariant::mute:
      break;
  }
  return {scheme.onSurfaceVariant, scheme.onSurface.withOpacity(0.05)};
}

// The cast to an integer keeps std::to_string from printing decimals: 0.876 becomes 87.6, then 88.
// The value is not clamped, so 1.2 reads "confidence 120%".
std::string cadixConfidenceText(double confidence) {
  return "confidence " + std::to_string(static_cast<long long>(std::round(confidence * 100.0))) + "%";
}

// Near the limit the colour and the text can seem to disagree: 0.596 is shown as 60% but still
// gets the warning colour.
tessarel::Color cadixConfidenceColor(const tessarel::ThemeData& theme, double confidence) {
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  return confidence >= 0.6 ? palette.info : palette.warning;
}

std::string cadixSourceTrailText(const std::vector<std::string>& sources) {
  return sources.empty() ? std::string() : "why? · " + joinedSources(sources, ", ");
}

std::string cadixSourceTrailTooltip(const std::vector<std::string>& sources) { return joinedSources(sources, "\n"); }

}  // namespace cadix
