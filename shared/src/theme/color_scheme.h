#pragma once

#include <span>
#include <string_view>

#include "shared/src/theme/color.h"
#include "shared/src/theme/tonal_palette.h"

namespace tessarel {

enum class Brightness { light, dark };

// The seed of the default accent: the theme without an accent, the appearance preferences' default, the sign-in
// theme and the appearance panel's first scheme all start from it.
inline constexpr Color kDefaultSeedColor{0xFF39BF97};

struct ColorScheme;

// The six palettes of the tonal-spot scheme of one seed.
struct TonalSpotPalettes {
  TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;

  [[nodiscard]] static TonalSpotPalettes fromSeed(Color seed);
};

// Where a role of the scheme takes its colour from: a palette and a tone for each brightness.
struct ColorRole {
  std::string_view name;
  Color ColorScheme::*member;
  TonalPalette TonalSpotPalettes::*palette;
  double lightTone;
  double darkTone;
};

// The colour roles of the Material Design 3 colour system for one brightness.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  Color primary, onPrimary, primaryContainer, onPrimaryContainer;
  Color secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  Color tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  Color error, onError, errorContainer, onErrorContainer;
  Color surface, onSurface, surfaceVariant, onSurfaceVariant;
  Color surfaceDim, surfaceBright;
  Color surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
  Color outline, outlineVariant, shadow, scrim, surfaceTint;
  Color inverseSurface, onInverseSurface, inversePrimary;

  // The tonal-spot scheme of a seed colour at standard contrast.
  [[nodiscard]] static ColorScheme tonalSpot(Color seed, Brightness brightness);
  // Every role with its palette and tones.
  [[nodiscard]] static std::span<const ColorRole> roles();

  [[nodiscard]] bool isDark() const { return brightness == Brightness::dark; }
};

}  // namespace tessarel
