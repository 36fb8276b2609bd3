/*
 * Solves each requested tone anew, holding hue and chroma fixed.
 */
#include "shared/src/theme/tonal_palette.h"

#include "shared/src/theme/hct.h"

namespace tessarel {

Color TonalPalette::tone(double tone) const { return Hct::solve(hue, chroma, tone); }

}  // namespace tessarel
