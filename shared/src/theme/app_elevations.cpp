#include "shared/src/theme/app_elevations.h"

namespace tessarel {
namespace {

double lerpDouble(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

AppElevations AppElevations::defaults() { return {0, 1, 3, 6, 8, 12}; }

AppElevations AppElevations::lerp(const ThemeExtension& other, double t) const {
  const auto* o = dynamic_cast<const AppElevations*>(&other);
  if (o == nullptr) return *this;
  return {lerpDouble(level0, o->level0, t), lerpDouble(level1, o->level1, t), lerpDouble(level2, o->level2, t),
          lerpDouble(level3, o->level3, t), lerpDouble(level4, o->level4, t), lerpDouble(level5, o->level5, t)};
}

}  // namespace tessarel
