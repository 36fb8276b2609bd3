/*
 * Derives a full set of interface colours from one seed and a brightness. The seed gives a hue,
 * the hue gives six palettes, and a constant table says which palette and which tone fill each
 * colour member. The table drives both the building of a scheme and the listing of its roles, so
 * the two cannot drift apart.
 */
#include "shared/src/theme/color_scheme.h"

#include <cmath>

#include "shared/src/theme/hct.h"

namespace tessarel {
namespace {

using S = ColorScheme;
using P = TonalSpotPalettes;

// Standard contrast: accents at 40 in light and 80 in dark, their containers at 90 and 30.
constexpr ColorRole kRoles[] = {
    {"primary", &S::primary, &P::primary, 40, 80},
    {"onPrimary", &S::onPrimary, &P::primary, 100, 20},
    {"primaryContainer", &S::primaryContainer, &P::primary, 90, 30},
    {"onPrimaryContainer", &S::onPrimaryContainer, &P::primary, 30, 90},
    {"secondary", &S::secondary, &P::secondary, 40, 80},
    {"onSecondary", &S::onSecondary, &P::secondary, 100, 20},
    {"secondaryContainer", &S::secondaryContainer, &P::secondary, 90, 30},
    {"onSecondaryContainer", &S::onSecondaryContainer, &P::secondary, 30, 90},
    {"tertiary", &S::tertiary, &P::tertiary, 40, 80},
    {"onTertiary", &S::onTertiary, &P::tertiary, 100, 20},
    {"tertiaryContainer", &S::tertiaryContainer, &P::tertiary, 90, 30},
    {"onTertiaryContainer", &S::onTertiaryContainer, &P::tertiary, 30, 90},
    {"error", &S::error, &P::error, 40, 80},
    {"onError", &S::onError, &P::error, 100, 20},
    {"errorContainer", &S::errorContainer, &P::error, 90, 30},
    {"onErrorContainer", &S::onErrorContainer, &P::error, 30, 90},
    {"surface", &S::surface, &P::neutral, 98, 6},
    {"onSurface", &S::onSurface, &P::neutral, 10, 90},
    {"surfaceVariant", &S::surfaceVariant, &P::neutralVariant, 90, 30},
    {"onSurfaceVariant", &S::onSurfaceVariant, &P::neutralVariant, 30, 80},
    {"surfaceDim", &S::surfaceDim, &P::neutral, 87, 6},
    {"surfaceBright", &S::surfaceBright, &P::neutral, 98, 24},
    {"surfaceContainerLowest", &S::surfaceContainerLowest, &P::neutral, 100, 4},
    {"surfaceContainerLow", &S::surfaceContainerLow, &P::neutral, 96, 10},
    {"surfaceContainer", &S::surfaceContainer, &P::neutral, 94, 12},
    {"surfaceContainerHigh", &S::surfaceContainerHigh, &P::neutral, 92, 17},
    {"surfaceContainerHighest", &S::surfaceContainerHighest, &P::neutral, 90, 22},
    {"outline", &S::outline, &P::neutralVariant, 50, 60},
    {"outlineVariant", &S::outlineVariant, &P::neutralVariant, 80, 30},
    {"shadow", &S::shadow, &P::neutral, 0, 0},
    {"scrim", &S::scrim, &P::neutral, 0, 0},
    {"surfaceTint", &S::surfaceTint, &P::primary, 40, 80},
    {"inverseSurface", &S::inverseSurface, &P::neutral, 20, 90},
    {"onInverseSurface", &S::onInverseSurface, &P::neutral, 95, 20},
    {"inversePrimary", &S::inversePrimary, &P::primary, 80, 40},
};

}  // namespace

TonalSpotPalettes TonalSpotPalettes::fromSeed(Color seed) {
  // Only the hue of the seed is used. Its chroma and tone are dropped, so a pale and a vivid seed
  // of equal hue give the same scheme.
  const double hue = Hct::fromColor(seed).hue;
  // Each pair is hue and chroma. The tertiary hue is turned by 60 degrees and wrapped, so 330
  // becomes 390 and then 30. The error palette is constant and does not follow the seed.
  return {
      .primary = {hue, 36.0},
      .secondary = {hue, 16.0},
      .tertiary = {std::fmod(hue + 60.0, 360.0), 24.0},
      .neutral = {hue, 6.0},
      .neutralVariant = {hue, 8.0},
      .error = {25.0, 84.0},
  };
}

// The span views a constant array with static storage, so it stays valid for the whole run and
// keeps the table's order.
std::span<const ColorRole> ColorScheme::roles() { return kRoles; }

ColorScheme ColorScheme::tonalSpot(Color seed, Brightness brightness) {
  const TonalSpotPalettes palettes = TonalSpotPalettes::fromSeed(seed);
  const bool dark = brightness == Brightness::dark;
  ColorScheme scheme;
  scheme.brightness = brightness;
  // A colour member without a row in the table would keep its default value, so a new member of
  // ColorScheme needs a row too.
  for (const ColorRole& role : kRoles) {
    // Both pointers to members are resolved here: for "primary" in dark, palettes.primary is asked
    // for tone 80 and the result lands in scheme.primary; in light the tone is 40.
    scheme.*role.member = (palettes.*role.palette).tone(dark ? role.darkTone : role.lightTone);
  }
  return scheme;
}

}  // namespace tessarel
