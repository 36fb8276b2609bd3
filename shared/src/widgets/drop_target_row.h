#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/utils/drop_band.h"

namespace tessarel {

class LineItem;

// What a list asks of a row about a drag of its own target over it.
struct DropTargetRules {
  // The band under a drag `y` px below the row's top; `height` is none while the row has no size yet.
  std::function<DropBand(std::optional<double> height, double y)> bandAt;
  // Whether the row takes `dragged` in `band`; empty: the row takes no drop.
  std::function<bool(const LineItem& dragged, DropBand band)> accepts;
  // Started, not awaited: the list runs the drop to its end even when this row goes.
  std::function<void(std::shared_ptr<LineItem> dragged, DropBand band)> onDrop;
};

// A list row that drags of one target, started by a DragHandle, are dropped on: on every move it works out the band
// under the pointer and keeps it only where the list accepts the drop there, else it shows a refusal; on the drop it
// works the band out afresh and hands an accepted one to the list; leaving clears it. Any other drag (desktop files)
// is left to the rest of the window. It tracks the pointer's hover too (crossing into a child is no leave; leaving
// also clears the band). Subclasses show the state in dropStateChanged. Main loop only.
class DropTargetRow : public Gtk::EventBox {
 public:
  explicit DropTargetRow(std::string target);
  ~DropTargetRow() override;

  [[nodiscard]] bool hovered() const { return hovered_; }
  // The band of the accepted drag over the row, none while nothing or a refused drag is over it.
  [[nodiscard]] const std::optional<DropBand>& dropBand() const { return band_; }
  [[nodiscard]] bool refusesDragOver() const { return refused_; }
  void setHovered(bool hovered);

 protected:
  void setDropRules(DropTargetRules rules) { rules_ = std::move(rules); }
  [[nodiscard]] bool takesDrops() const { return static_cast<bool>(rules_.accepts); }
  // What a drag of `dragged` at `y` does: the band shown, none when refused. GTK's handlers call these; the
  // subclasses' tests call them through their own entry points, without a pointer grab.
  std::optional<DropBand> moveDrag(const std::shared_ptr<LineItem>& dragged, double y);
  // True when the drop was taken.
  bool dropDrag(const std::shared_ptr<LineItem>& dragged, double y);
  void leaveDrag();
  // Another item is bound: no hover, band or refusal carries over.
  void resetDropState();
  // The hover, the band or the refusal changed.
  virtual void dropStateChanged() = 0;

  bool on_drag_motion(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, guint time) override;
  bool on_drag_drop(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, guint time) override;
  void on_drag_leave(const Glib::RefPtr<Gdk::DragContext>& context, guint time) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  [[nodiscard]] std::optional<DropBand> acceptedBandAt(const LineItem& dragged, double y) const;
  void showBand(std::optional<DropBand> band, bool refused);

  std::string target_;
  DropTargetRules rules_;
  bool hovered_ = false;
  bool refused_ = false;
  std::optional<DropBand> band_;
};

}  // namespace tessarel
