#include "shared/src/theme/app_shape.h"

namespace tessarel {
namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

BorderRadius BorderRadius::lerp(const BorderRadius& other, double t) const {
  return {mix(topLeft, other.topLeft, t), mix(topRight, other.topRight, t), mix(bottomRight, other.bottomRight, t),
          mix(bottomLeft, other.bottomLeft, t)};
}

AppShapes AppShapes::defaults() {
  return {AppShape::xsBorder, AppShape::smBorder, AppShape::mdBorder,
          AppShape::lgBorder, AppShape::xlBorder, AppShape::pillBorder};
}

AppShapes AppShapes::lerp(const ThemeExtension& other, double t) const {
  const auto* o = dynamic_cast<const AppShapes*>(&other);
  if (o == nullptr) return *this;
  return {xs.lerp(o->xs, t), sm.lerp(o->sm, t), md.lerp(o->md, t),
          lg.lerp(o->lg, t), xl.lerp(o->xl, t), pill.lerp(o->pill, t)};
}

}  // namespace tessarel
