#pragma once

#include "app/services/images/image_tile_rules.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct ThemeData;

// The colour of an authenticity band in `theme`: the semantic emerald, amber, or the theme's error colour. The
// panel's legend and chips and the viewer's button read it alike.
[[nodiscard]] Color authenticityBandColor(const ThemeData& theme, AuthenticityBand band);

}  // namespace tessarel
