#pragma once

#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// The header's run chip ("run_menu_trigger"): the run icon at 15 px, "Run" in bold and a chevron at 14 px on a tint
// of the primary colour, tooltip "Run assessment". Dimmed, the icon and label take the primary colour at 40 %.
// Drawn in the theme applied when made. Main loop only.
class RunMenuTrigger : public DecoratedBox {
 public:
  explicit RunMenuTrigger(bool dimmed);

  [[nodiscard]] bool dimmed() const { return dimmed_; }

 private:
  bool dimmed_;
};

}  // namespace tessarel
