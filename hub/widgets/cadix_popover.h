#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "platform/async/future.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace Gtk {
class Widget;
}

// The module's one anchored surface: every small choice (pickers, menus, a chip's list) opens in it.
namespace cadix {

struct CadixPopoverRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Where the panel goes in an overlay of `overlayWidth` × `overlayHeight`: left-aligned with the anchor unless that
// runs past 8 px from the right edge (then right-aligned with it), always kept 8 px inside; below the anchor unless
// the room below is under 80 and the room above is larger. `maxHeight` is cut to the room on that side.
struct CadixPopoverPlacement {
  double left = 0;
  double top = 0;
  double maxHeight = 0;
  bool above = false;
  friend bool operator==(const CadixPopoverPlacement&, const CadixPopoverPlacement&) = default;
};
[[nodiscard]] CadixPopoverPlacement placeCadixPopover(const CadixPopoverRect& anchor, double width, double maxHeight,
                                                      double overlayWidth, double overlayHeight);

namespace detail {

// The window's overlay and the placement at `anchor`; none when the anchor is not laid out in one.
struct PopoverFrame {
  Gtk::Widget* overlay = nullptr;
  std::optional<CadixPopoverPlacement> placement;
};
[[nodiscard]] PopoverFrame popoverFrame(Gtk::Widget& anchor, double width, double maxHeight);
// The surface panel around `content` at the placement (centred at its width without one). Named "cadix_popover".
[[nodiscard]] std::unique_ptr<Gtk::Widget> popoverPanel(std::unique_ptr<Gtk::Widget> content, double width,
                                                        const std::optional<CadixPopoverPlacement>& placement);
[[nodiscard]] tessarel::OverlayDialogOptions popoverOptions(bool anchored);

}  // namespace detail

// Opens the content beside `anchor`, `width` wide and at most `maxHeight` high, over a faint barrier whose tap
// dismisses it. Completes with the value the content closes with, none when dismissed. An anchor not laid out opens
// the content as a centred dialog instead. Main loop only.
template <class T>
[[nodiscard]] tessarel::platform::Future<std::optional<T>> showPopover(Gtk::Widget& anchor,
                                                                       tessarel::OverlayDialogBuilder<T> builder,
                                                                       double width, double maxHeight = 380) {
  detail::PopoverFrame frame = detail::popoverFrame(anchor, width, maxHeight);
  Gtk::Widget& context = frame.overlay ? *frame.overlay : anchor;
  const bool anchored = frame.placement.has_value();
  return tessarel::showOverlayDialog<T>(
      context,
      [builder = std::move(builder), width, placement = frame.placement](tessarel::OverlayDialogComplete<T> complete) {
        return detail::popoverPanel(builder(std::move(complete)), width, placement);
      },
      detail::popoverOptions(anchored));
}

}  // namespace cadix
