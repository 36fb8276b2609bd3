#pragma once

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct PopoverRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Where a popover goes against its anchor: below it when the space under the anchor is at least the space above
// (ties below), left-aligned with it when the anchor's centre is at or left of the overlay's centre. The offsets
// are those of the popover's edges from the overlay's: top or bottom, left or right.
struct PopoverPlacement {
  bool below = true;
  bool leftAligned = true;
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
};

[[nodiscard]] PopoverPlacement placeAnchoredPopover(const PopoverRect& anchor, double overlayWidth,
                                                    double overlayHeight);

// Shows the managed `popover` next to `anchor` over a transparent barrier in the outermost Gtk::Overlay around
// the anchor (the nearest one with `useRootNavigator` false), at its own size and not moved to stay inside the
// window. A tap on the barrier closes it, as does closeAnchoredPopover from inside it. Completes when it closes; at
// once when there is no overlay. Main loop only.
[[nodiscard]] platform::Future<void> showAnchoredPopover(Gtk::Widget& anchor, Gtk::Widget& popover,
                                                         bool useRootNavigator = true);

// Closes the anchored popover that holds `inside`; nothing when it is in none.
void closeAnchoredPopover(Gtk::Widget& inside);

}  // namespace tessarel
