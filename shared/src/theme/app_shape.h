#pragma once

#include "shared/src/theme/theme_extension.h"

namespace tessarel {

// The radii of the four corners, each circular.
struct BorderRadius {
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

  [[nodiscard]] static constexpr BorderRadius circular(double r) { return {r, r, r, r}; }
  [[nodiscard]] BorderRadius lerp(const BorderRadius& other, double t) const;

  friend constexpr bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// The corner-radius tokens every view uses. A rounded-rectangle shape of a size has the radius of
// that size.
struct AppShape {
  static constexpr BorderRadius xsBorder = BorderRadius::circular(4);
  static constexpr BorderRadius smBorder = BorderRadius::circular(8);
  static constexpr BorderRadius mdBorder = BorderRadius::circular(12);
  static constexpr BorderRadius lgBorder = BorderRadius::circular(16);
  static constexpr BorderRadius xlBorder = BorderRadius::circular(24);
  // Finite, but larger than any control, so that the ends become semicircles.
  static constexpr BorderRadius pillBorder = BorderRadius::circular(999);

  static constexpr BorderRadius smRounded = smBorder;
  static constexpr BorderRadius mdRounded = mdBorder;
  static constexpr BorderRadius lgRounded = lgBorder;
  static constexpr BorderRadius xlRounded = xlBorder;
  static constexpr BorderRadius pillRounded = pillBorder;
};

struct AppShapes final : ThemeExtension {
  BorderRadius xs, sm, md, lg, xl, pill;

  AppShapes(BorderRadius xs, BorderRadius sm, BorderRadius md, BorderRadius lg, BorderRadius xl, BorderRadius pill)
      : xs(xs), sm(sm), md(md), lg(lg), xl(xl), pill(pill) {}

  [[nodiscard]] static AppShapes defaults();
  [[nodiscard]] AppShapes lerp(const ThemeExtension& other, double t) const;
};

}  // namespace tessarel
