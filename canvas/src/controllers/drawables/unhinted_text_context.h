#pragma once

typedef struct _PangoContext PangoContext;

namespace tessarel {

// The one Pango context of the canvas's texts and the measurement labels, left to right, with metrics unhinted so
// that text sizes do not depend on the surface drawn on. Owned by the process; main loop only, as Pango is.
[[nodiscard]] PangoContext* unhintedTextContext();

}  // namespace tessarel
