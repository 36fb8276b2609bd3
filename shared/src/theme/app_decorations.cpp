#include "shared/src/theme/app_decorations.h"

namespace tessarel {
namespace {

BoxDecoration box(Color color, BorderRadius radius, std::optional<BoxBorder> border = std::nullopt,
                  std::vector<BoxShadow> shadows = {}) {
  return BoxDecoration{color, border, radius, std::move(shadows), false};
}

}  // namespace

AppDecorations::AppDecorations(const ColorScheme& colorScheme, AppStyle style, Brightness brightness)
    : colorScheme_(colorScheme), style_(style), brightness_(brightness) {}

Color AppDecorations::shadowColor() const { return colorScheme_.shadow; }

std::vector<BoxShadow> AppDecorations::neumorphicShadows(ShadowSet set) const {
  struct Params {
    double highlightAlpha[2];
    double highlightOffset[2];
    double highlightBlur[2];
    double darkAlpha[2];
    double darkOffset;
    double darkBlur;
  };
  static constexpr Params kStandard{{0.7, 0.12}, {-3, -4}, {8, 10}, {0.12, 0.55}, 3, 8};
  static constexpr Params kSmall{{0.7, 0.1}, {-2, -3}, {4, 6}, {0.1, 0.45}, 2, 4};
  static constexpr Params kStrong{{0.7, 0.14}, {-4, -5}, {12, 14}, {0.18, 0.62}, 4, 12};
  const Params& p = set == ShadowSet::standard ? kStandard : set == ShadowSet::small ? kSmall : kStrong;
  const int i = dark() ? 1 : 0;
  const Color highlight = kWhite.withOpacity(p.highlightAlpha[i]).over(colorScheme_.surface);
  return {
      BoxShadow{highlight, p.highlightOffset[i], p.highlightOffset[i], p.highlightBlur[i], 0},
      BoxShadow{shadowColor().withOpacity(p.darkAlpha[i]), p.darkOffset, p.darkOffset, p.darkBlur, 0},
  };
}

std::vector<BoxShadow> AppDecorations::shadow(double lightAlpha, double darkAlpha, double offsetY, double blur) const {
  return {BoxShadow{shadowColor().withOpacity(dark() ? darkAlpha : lightAlpha), 0, offsetY, blur, 0}};
}

std::optional<BoxBorder> AppDecorations::darkOutline(double alpha) const {
  if (!dark()) return std::nullopt;
  return BoxBorder{colorScheme_.outlineVariant.withOpacity(alpha), 1};
}

BoxDecoration AppDecorations::card() const {
  const Color fill = colorScheme_.surface;
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, AppShape::lgBorder, std::nullopt, neumorphicShadows(ShadowSet::standard));
    case AppStyle::cupertino:
      return box(fill, AppShape::lgBorder, darkOutline(0.4), shadow(0.06, 0.55, 1, 3));
    case AppStyle::material:
      break;
  }
  return box(fill, AppShape::mdBorder, darkOutline(0.35), shadow(0.06, 0.5, 1, 1));
}

BoxDecoration AppDecorations::cardSelected() const {
  const Color fill = colorScheme_.surface;
  const Color primary = colorScheme_.primary;
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, AppShape::lgBorder, BoxBorder{primary, 1.5}, neumorphicShadows(ShadowSet::standard));
    case AppStyle::cupertino:
      return box(fill, AppShape::lgBorder, BoxBorder{primary, 2});
    case AppStyle::material:
      break;
  }
  return box(fill, AppShape::mdBorder, BoxBorder{primary, 1.5});
}

BoxDecoration AppDecorations::cardFilled() const {
  const bool material = style_ == AppStyle::material;
  return box(colorScheme_.surfaceContainerLow, material ? AppShape::mdBorder : AppShape::lgBorder);
}

BoxDecoration AppDecorations::cardElevated() const {
  const Color fill = colorScheme_.surface;
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, AppShape::xlBorder, std::nullopt, neumorphicShadows(ShadowSet::strong));
    case AppStyle::cupertino:
      return box(fill, AppShape::xlBorder, darkOutline(0.4), shadow(0.12, 0.6, 4, 8));
    case AppStyle::material:
      break;
  }
  return box(fill, AppShape::mdBorder, darkOutline(0.35), shadow(0.1, 0.55, 2, 6));
}

BoxDecoration AppDecorations::imageThumbnail() const {
  const Color fill = colorScheme_.surfaceContainerLow;
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, AppShape::lgBorder, std::nullopt, neumorphicShadows(ShadowSet::standard));
    case AppStyle::cupertino:
      return box(fill, AppShape::lgBorder, darkOutline(0.4), shadow(0.05, 0.5, 1, 1));
    case AppStyle::material:
      break;
  }
  return box(fill, AppShape::mdBorder, darkOutline(0.3));
}

BoxDecoration AppDecorations::imageThumbnailSelected() const {
  const Color fill = colorScheme_.surfaceContainerLow;
  const BoxBorder border{colorScheme_.primary, 2};
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, AppShape::lgBorder, border, neumorphicShadows(ShadowSet::standard));
    case AppStyle::cupertino:
      return box(fill, AppShape::lgBorder, border);
    case AppStyle::material:
      break;
  }
  return box(fill, AppShape::mdBorder, border);
}

BoxDecoration AppDecorations::chipNeutral() const {
  return box(colorScheme_.surfaceContainerHigh,
             style_ == AppStyle::cupertino ? AppShape::mdBorder : AppShape::smBorder);
}

BoxDecoration AppDecorations::listTile() const {
  return box(kTransparent, style_ == AppStyle::material ? AppShape::smBorder : AppShape::mdBorder);
}

BoxDecoration AppDecorations::listTileSelected() const {
  return box(colorScheme_.secondaryContainer.withOpacity(0.3),
             style_ == AppStyle::material ? AppShape::smBorder : AppShape::mdBorder);
}

BoxDecoration AppDecorations::pillBadgeOutlined() const {
  return box(kTransparent, AppShape::pillBorder, BoxBorder{colorScheme_.primary, 1});
}

BoxDecoration AppDecorations::circleAccent() const { return coloredCircle(colorScheme_.primary, 0.12); }

BoxDecoration AppDecorations::coloredDot(Color color) const { return BoxDecoration{color, std::nullopt, {}, {}, true}; }

BoxDecoration AppDecorations::coloredCircle(Color color, double fillAlpha) const {
  return coloredDot(color.withOpacity(fillAlpha));
}

BoxDecoration AppDecorations::solidPill(Color color) const { return box(color, AppShape::pillBorder); }

BoxDecoration AppDecorations::solidSurface(Color color, std::optional<BorderRadius> radius) const {
  const bool material = style_ == AppStyle::material;
  const BorderRadius r = radius.value_or(material ? AppShape::xsBorder : AppShape::smBorder);
  if (style_ == AppStyle::neumorphic) return box(color, r, std::nullopt, neumorphicShadows(ShadowSet::small));
  return box(color, r);
}

BoxDecoration AppDecorations::tintedSurface(Color color, const TintedSurfaceOptions& options) const {
  const Color fill = color.withOpacity(options.fillAlpha);
  const BorderRadius r =
      options.radius.value_or(style_ == AppStyle::material ? AppShape::smBorder : AppShape::mdBorder);
  switch (style_) {
    case AppStyle::neumorphic:
      return box(fill, r, std::nullopt, neumorphicShadows(ShadowSet::small));
    case AppStyle::cupertino:
      return box(fill, r, darkOutline(0.35));
    case AppStyle::material:
      break;
  }
  std::optional<BoxBorder> border;
  if (options.borderAlpha) border = BoxBorder{color.withOpacity(*options.borderAlpha), 1};
  return box(fill, r, border);
}

BoxDecoration AppDecorations::accentedCard(Color color, double width) const {
  const bool material = style_ == AppStyle::material;
  std::vector<BoxShadow> shadows;
  if (style_ == AppStyle::neumorphic) shadows = neumorphicShadows(ShadowSet::standard);
  return box(colorScheme_.surface, material ? AppShape::smBorder : AppShape::mdBorder, BoxBorder{color, width},
             std::move(shadows));
}

AppDecorations AppDecorations::lerp(const ThemeExtension& other, double t) const {
  const auto* o = dynamic_cast<const AppDecorations*>(&other);
  if (o == nullptr || t < 0.5) return *this;
  return *o;
}

}  // namespace tessarel
