#include "shared/src/theme/app_semantic_colors.h"

#include <iterator>

namespace tessarel {
namespace {

using SemanticColorField = Color AppSemanticColors::*;

// SemanticColorField order; the dark palette and the interpolation map over it.
constexpr SemanticColorField kAppSemanticColorsFields[] = {
    &AppSemanticColors::amber,
    &AppSemanticColors::blue,
    &AppSemanticColors::violet,
    &AppSemanticColors::emerald,
    &AppSemanticColors::red,
    &AppSemanticColors::gray,
    &AppSemanticColors::indigo,
    &AppSemanticColors::orange,
    &AppSemanticColors::severityHigh,
    &AppSemanticColors::severityMedium,
    &AppSemanticColors::severityLow,
    &AppSemanticColors::success,
    &AppSemanticColors::warning,
    &AppSemanticColors::info,
    &AppSemanticColors::typeBasic,
    &AppSemanticColors::typeDamage,
    &AppSemanticColors::typeGeneralWork,
    &AppSemanticColors::typeTender,
    &AppSemanticColors::typeProjectManagement,
};
static_assert(std::size(kAppSemanticColorsFields) * sizeof(Color) == sizeof(AppSemanticColors));

template <typename Op>
AppSemanticColors mapFields(const AppSemanticColors& a, const AppSemanticColors& b, Op op) {
  AppSemanticColors out = a;
  for (SemanticColorField field : kAppSemanticColorsFields) out.*field = op(a.*field, b.*field);
  return out;
}

}  // namespace

AppSemanticColors AppSemanticColors::light() {
  return {
      .amber = Color{0xFFF59E0B},
      .blue = Color{0xFF3B82F6},
      .violet = Color{0xFF8B5CF6},
      .emerald = Color{0xFF10B981},
      .red = Color{0xFFEF4444},
      .gray = Color{0xFF6B7280},
      .indigo = Color{0xFF6366F1},
      .orange = Color{0xFFF97316},
      .severityHigh = Color{0xFFEF4444},
      .severityMedium = Color{0xFFF59E0B},
      .severityLow = Color{0xFF10B981},
      .success = Color{0xFF10B981},
      .warning = Color{0xFFF59E0B},
      .info = Color{0xFF3B82F6},
      .typeBasic = Color{0xFFA16207},
      .typeDamage = Color{0xFFFF5722},
      .typeGeneralWork = Color{0xFF009688},
      .typeTender = Color{0xFF3F51B5},
      .typeProjectManagement = Color{0xFF607D8B},
  };
}

Color AppSemanticColors::lighten(Color color) {
  const HslColor hsl = HslColor::fromColor(color);
  return hsl.withLightness(hsl.lightness + 0.15).toColor();
}

AppSemanticColors AppSemanticColors::dark() {
  const AppSemanticColors base = light();
  return mapFields(base, base, [](Color c, Color) { return lighten(c); });
}

AppSemanticColors AppSemanticColors::forBrightness(Brightness brightness) {
  return brightness == Brightness::light ? light() : dark();
}

std::array<Color, 8> AppSemanticColors::chartCategorical() const {
  return {info, violet, success, warning, kChartCyan, red, gray, typeTender};
}

AppSemanticColors AppSemanticColors::lerp(const AppSemanticColors& other, double t) const {
  return mapFields(*this, other, [t](Color a, Color b) { return a.lerp(b, t); });
}

AppSemanticColorsExtension AppSemanticColorsExtension::forBrightness(Brightness brightness) {
  return AppSemanticColorsExtension(AppSemanticColors::forBrightness(brightness));
}

AppSemanticColorsExtension AppSemanticColorsExtension::lerp(const ThemeExtension& other, double t) const {
  const auto* o = dynamic_cast<const AppSemanticColorsExtension*>(&other);
  if (o == nullptr) return *this;
  return AppSemanticColorsExtension(colors.lerp(o->colors, t));
}

}  // namespace tessarel
