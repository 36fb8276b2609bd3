/*
 * Picks the colour by one switch: two bands read the palette that semanticColors gives for the
 * theme, while low, and a value outside the three cases, take the scheme's error colour.
 */
#include "app/screens/assessments/widgets/image_views/authenticity_band_color.h"

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

Color authenticityBandColor(const ThemeData& theme, AuthenticityBand band) {
  const AppSemanticColors colors = semanticColors(theme);
  switch (band) {
    case AuthenticityBand::high:
      return colors.emerald;
    case AuthenticityBand::uncertain:
      return colors.amber;
    case AuthenticityBand::low:
      return theme.colorScheme.error;
  }
  return theme.colorScheme.error;
}

}  // namespace tessarel
