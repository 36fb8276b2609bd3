/*
 * Shows a widget beside an anchor, on a layer that covers an overlay and closes on a press outside
 * the widget. showAnchoredPopover finds the overlay among the anchor's ancestors, picks the
 * roomier sides and turns them into alignment and margins. The layer then holds the popover and
 * the completer, and the returned future completes when the layer closes or is destroyed.
 * closeAnchoredPopover finds that layer again by climbing from a widget inside it.
 */
#include "shared/src/widgets/anchored_popover.h"

#include <gdkmm/window.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <memory>

#include "platform/async/owned_work.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {
namespace {

constexpr const char* kLayerName = "anchored_popover_layer";

// Whether a point in root coordinates falls on `widget` (its allocation is in its parent's window).
bool contains(Gtk::Widget& widget, double rootX, double rootY) {
  const Gtk::Allocation area = widget.get_allocation();
  int x = 0;
  int y = 0;
  Gtk::Widget* parent = widget.get_parent();
  if (!parent || !parent->get_window()) return false;
  // Root coordinates put the widget and the press on one scale, whichever window received the
  // event.
  parent->get_window()->get_root_coords(area.get_x(), area.get_y(), x, y);
  return rootX >= x && rootX < x + area.get_width() && rootY >= y && rootY < y + area.get_height();
}

// The barrier and the popover on it; it closes once, taking itself out of the overlay.
class PopoverLayer : public Gtk::EventBox {
 public:
  explicit PopoverLayer(platform::Completer<void> closed) : closed_(std::move(closed)) {
    set_name(kLayerName);
    // Without a visible window the layer still receives presses, while what lies under it shows
    // through.
    set_visible_window(false);
    signal_button_press_event().connect([this](GdkEventButton* event) {
      // A press on the popover is passed on by returning false; any other closes the layer and
      // stops here.
      if (child_ && contains(*child_, event->x_root, event->y_root)) return false;
      close();
      return true;
    });
  }
  // Covers a layer destroyed without close(), for example along with its window, so that a caller
  // waiting on the future still gets its answer.
  ~PopoverLayer() override {
    if (!closed_.isCompleted()) closed_.complete();
  }

  void hold(Gtk::Widget& popover) {
    child_ = &popover;
    add(popover);
  }

  // Taken out of the overlay in a later turn: close() may run inside one of the layer's own handlers.
  void close() {
    // The completer doubles as the closed flag, which makes a second call do nothing.
    if (closed_.isCompleted()) return;
    closed_.complete();
    // Hidden at once, so that it is out of sight before the later turn removes it.
    hide();
    platform::runLater(scope_, [this] { detach(); });
  }

 private:
  void detach() {
    // Without a parent the cast gives null and nothing is done.
    if (auto* overlay = dynamic_cast<Gtk::Container*>(get_parent())) discardChild(*overlay, *this);
  }

  platform::Completer<void> closed_;
  Gtk::Widget* child_ = nullptr;
  platform::CancellationScope scope_;
};

// Climbs from the anchor's parent and returns the nearest overlay, or the last one met on the way
// up when `outermost` is set; null when there is none.
Gtk::Overlay* overlayFor(Gtk::Widget& anchor, bool outermost) {
  Gtk::Overlay* found = nullptr;
  for (Gtk::Widget* at = anchor.get_parent(); at; at = at->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(at)) {
      found = overlay;
      if (!outermost) break;
    }
  }
  return found;
}

}  // namespace

// Ties go below and to the left. In an overlay of 400 by 300, an anchor at (300, 200) of 80 by 40
// has 60 below and 200 above, so it opens above with bottom 100; its centre 340 lies past 200, so
// it aligns right with right 20.
PopoverPlacement placeAnchoredPopover(const PopoverRect& anchor, double overlayWidth, double overlayHeight) {
  PopoverPlacement placement;
  const double anchorBottom = anchor.y + anchor.height;
  const double anchorRight = anchor.x + anchor.width;
  placement.below = overlayHeight - anchorBottom >= anchor.y;
  placement.leftAligned = anchor.x + anchor.width / 2 <= overlayWidth / 2;
  placement.top = anchorBottom;
  placement.bottom = overlayHeight - anchor.y;
  placement.left = anchor.x;
  placement.right = overlayWidth - anchorRight;
  return placement;
}

platform::Future<void> showAnchoredPopover(Gtk::Widget& anchor, Gtk::Widget& popover, bool useRootNavigator) {
  platform::Completer<void> closed;
  // Taken before the completer is moved into the layer.
  platform::Future<void> result = closed.future();
  Gtk::Overlay* overlay = overlayFor(anchor, useRootNavigator);
  if (!overlay) {
    // With no overlay the caller gets a completed future, and the popover is left without a
    // parent.
    closed.complete();
    return result;
  }
  int x = 0;
  int y = 0;
  // The margins below count from the overlay's edges, so the anchor's corner is needed in the
  // overlay's coordinates.
  anchor.translate_coordinates(*overlay, 0, 0, x, y);
  const PopoverPlacement placement = placeAnchoredPopover(
      {static_cast<double>(x), static_cast<double>(y), static_cast<double>(anchor.get_allocated_width()),
       static_cast<double>(anchor.get_allocated_height())},
      overlay->get_allocated_width(), overlay->get_allocated_height());
  // The alignment picks the edge the popover hangs from, and the margin on that same edge carries
  // the distance; the opposite margin is 0.
  popover.set_halign(placement.leftAligned ? Gtk::ALIGN_START : Gtk::ALIGN_END);
  popover.set_valign(placement.below ? Gtk::ALIGN_START : Gtk::ALIGN_END);
  // An anchor reaching past the overlay's edge (by a pixel of rounding, or a window narrowed under it) gives a
  // negative distance, which GTK refuses as a margin.
  const auto margin = [](bool used, double distance) { return used ? std::max(0, static_cast<int>(distance)) : 0; };
  popover.set_margin_start(margin(placement.leftAligned, placement.left));
  popover.set_margin_end(margin(!placement.leftAligned, placement.right));
  popover.set_margin_top(margin(placement.below, placement.top));
  popover.set_margin_bottom(margin(!placement.below, placement.bottom));
  // Managed, so the overlay that takes the layer also owns it.
  auto* layer = Gtk::make_managed<PopoverLayer>(std::move(closed));
  layer->hold(popover);
  overlay->add_overlay(*layer);
  layer->show_all();
  return result;
}

// Closes the innermost layer around the widget; a widget in no layer changes nothing.
void closeAnchoredPopover(Gtk::Widget& inside) {
  for (Gtk::Widget* at = &inside; at; at = at->get_parent()) {
    if (auto* layer = dynamic_cast<PopoverLayer*>(at)) {
      layer->close();
      return;
    }
  }
}

}  // namespace tessarel
