#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/services/line_items/line_item_drop_row_look.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/drag_handle.h"
#include "shared/src/widgets/drop_indicators.h"
#include "shared/src/widgets/drop_target_row.h"

namespace tessarel {

// The drag target every line-item drop target accepts: same application only, carrying the dragged item's id.
inline constexpr const char* kLineItemDragTarget = "application/x-tessarel-line-item";

class DragFeedbackChip;

// The card under the pointer while `group` moves: a stack icon for a group, a single one for one item, and one line of
// lineItemDragFeedbackLabel.
[[nodiscard]] std::unique_ptr<DragFeedbackChip> lineItemDragFeedback(
    const std::vector<std::shared_ptr<LineItem>>& group);

// What a row asks its list about a drag of the item with `draggedId` onto the row's own item.
struct LineItemDropRowCallbacks {
  std::function<bool(const std::string& draggedId)> canDropRelativeTo;
  std::function<bool(const std::string& draggedId)> canDropOnParent;
  // Started, not awaited: the list runs the drop to its end even when this row goes.
  std::function<void(const std::string& draggedId, LineItemDropPosition position)> onDropRelativeTo;
  std::function<void(const std::string& draggedId)> onDropOnParent;
};

// A row of the list that can be dragged by its handle and dropped on: above or below its upper and lower bands, or
// onto its middle (the shared drop-target row, with the list's touch zones). The dragged item is read from the handle
// that started the drag, so recycling other rows does not lose it. The look (border, fill, insertion line, "make
// subitem" badge) follows lineItemDropRowLook and ignores the pointer. Rebound as its list recycles it; binding another
// item resets the hover and the intent. Main loop only.
class LineItemDraggableRow : public DropTargetRow {
 public:
  LineItemDraggableRow();
  ~LineItemDraggableRow() override;

  // `child` is the card or header, owned by the caller and placed after the handle lane. In the touch layout the
  // caller gives `handle()` to the child to place in its own row before binding this row with `touch`; a handle the
  // child did not take stays in the lane.
  void setChild(Gtk::Widget& child);
  void bind(std::shared_ptr<LineItem> item, std::vector<std::shared_ptr<LineItem>> dragGroup,
            LineItemDropRowCallbacks callbacks, bool touch);

  [[nodiscard]] DragHandle& handle() { return handle_; }
  // True when the handle sits in the child's row rather than in the lane.
  [[nodiscard]] bool handleInRow() const { return handle_.get_parent() != &row_; }
  // Puts the handle back in the lane: a child that holds it calls this before it goes.
  void returnHandleToLane();
  [[nodiscard]] const LineItemDropRowLook& look() const { return look_; }
  [[nodiscard]] std::optional<LineItemDropIntent> dropIntent() const;

  // What a drag of `draggedId` at `y` px below the row's top does: the intent shown (none when refused). GTK's
  // motion and drop handlers call these; tests call them without a pointer grab.
  std::optional<LineItemDropIntent> dragMotion(const std::string& draggedId, double y);
  // True when the drop was taken.
  bool dragDrop(const std::string& draggedId, double y);
  void dragLeave() { leaveDrag(); }

 protected:
  void dropStateChanged() override { applyLook(); }
  // The fill goes behind the row; the border is drawn over it by the frame.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void applyLook();
  bool drawFrame(const Cairo::RefPtr<Cairo::Context>& cr);

  LineItemViewEnvironment environment_;
  std::shared_ptr<LineItem> item_;
  std::vector<std::shared_ptr<LineItem>> group_;
  LineItemDropRowCallbacks callbacks_;
  bool touch_ = false;
  LineItemDropRowLook look_;
  Gtk::Overlay overlay_;
  Gtk::Box row_;
  DragHandle handle_;
  Gtk::Widget* child_ = nullptr;
  Gtk::DrawingArea frame_;
  InsertionLine line_;
  DropBadge badge_;
};

}  // namespace tessarel
