#pragma once

#include <optional>
#include <vector>

#include "shared/src/theme/app_style.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/theme_extension.h"

namespace tessarel {

struct TintedSurfaceOptions {
  std::optional<double> borderAlpha;
  double fillAlpha = 0.1;
  std::optional<BorderRadius> radius;
};

// Ready-made box decorations of one scheme, style and brightness. Every member builds a new
// decoration on each call.
class AppDecorations final : public ThemeExtension {
 public:
  AppDecorations(const ColorScheme& colorScheme, AppStyle style, Brightness brightness);

  [[nodiscard]] const ColorScheme& colorScheme() const { return colorScheme_; }
  [[nodiscard]] AppStyle style() const { return style_; }
  [[nodiscard]] Brightness brightness() const { return brightness_; }

  [[nodiscard]] BoxDecoration card() const;
  [[nodiscard]] BoxDecoration cardSelected() const;
  [[nodiscard]] BoxDecoration cardFilled() const;
  [[nodiscard]] BoxDecoration cardElevated() const;
  [[nodiscard]] BoxDecoration imageThumbnail() const;
  [[nodiscard]] BoxDecoration imageThumbnailSelected() const;
  [[nodiscard]] BoxDecoration chipNeutral() const;
  [[nodiscard]] BoxDecoration listTile() const;
  [[nodiscard]] BoxDecoration listTileSelected() const;
  [[nodiscard]] BoxDecoration pillBadgeOutlined() const;
  [[nodiscard]] BoxDecoration circleAccent() const;

  [[nodiscard]] BoxDecoration coloredDot(Color color) const;
  [[nodiscard]] BoxDecoration coloredCircle(Color color, double fillAlpha = 1.0) const;
  [[nodiscard]] BoxDecoration solidPill(Color color) const;
  [[nodiscard]] BoxDecoration solidSurface(Color color, std::optional<BorderRadius> radius = std::nullopt) const;
  [[nodiscard]] BoxDecoration tintedSurface(Color color, const TintedSurfaceOptions& options = {}) const;
  [[nodiscard]] BoxDecoration accentedCard(Color color, double width = 1.5) const;

  // Decorations switch at the midpoint of a theme animation instead of blending.
  [[nodiscard]] AppDecorations lerp(const ThemeExtension& other, double t) const;

 private:
  enum class ShadowSet { standard, small, strong };

  [[nodiscard]] bool dark() const { return brightness_ == Brightness::dark; }
  [[nodiscard]] Color shadowColor() const;
  [[nodiscard]] std::vector<BoxShadow> neumorphicShadows(ShadowSet set) const;
  [[nodiscard]] std::vector<BoxShadow> shadow(double lightAlpha, double darkAlpha, double offsetY, double blur) const;
  [[nodiscard]] std::optional<BoxBorder> darkOutline(double alpha) const;

  ColorScheme colorScheme_;
  AppStyle style_;
  Brightness brightness_;
};

}  // namespace tessarel
