/*
 * Turns GTK's drag and crossing events into a hover flag, an accepted band and a refusal flag. The
 * drag handlers look up the dragged item and pass it to moveDrag or dropDrag, which ask the list's
 * rules for a band. Subclasses are told through dropStateChanged, and except for resetDropState
 * only when something differs.
 */
#include "shared/src/widgets/drop_target_row.h"

#include <utility>

#include "shared/src/widgets/drag_handle.h"

namespace tessarel {

DropTargetRow::DropTargetRow(std::string target) : target_(std::move(target)) {
  set_visible_window(false);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // No default motion, highlight or drop: the row answers each motion itself and refuses with a status of 0.
  drag_dest_set({Gtk::TargetEntry(target_, Gtk::TARGET_SAME_APP, 0)}, Gtk::DestDefaults(0), Gdk::ACTION_MOVE);
}

DropTargetRow::~DropTargetRow() = default;

std::optional<DropBand> DropTargetRow::acceptedBandAt(const LineItem& dragged, double y) const {
  if (!rules_.accepts || !rules_.bandAt) return std::nullopt;
  const int height = get_allocated_height();
  // GTK reports a height of 1 before the first allocation, so the rule is then given no height
  // instead of a misleading one.
  const DropBand band = rules_.bandAt(get_realized() && height > 1 ? std::optional<double>(height) : std::nullopt, y);
  if (!rules_.accepts(dragged, band)) return std::nullopt;
  return band;
}

std::optional<DropBand> DropTargetRow::moveDrag(const std::shared_ptr<LineItem>& dragged, double y) {
  if (!dragged || !rules_.accepts) return std::nullopt;
  const std::optional<DropBand> band = acceptedBandAt(*dragged, y);
  // A missing band is what marks a refusal, so a band and a refusal are never set together.
  showBand(band, !band);
  return band;
}

bool DropTargetRow::dropDrag(const std::shared_ptr<LineItem>& dragged, double y) {
  if (!dragged || !rules_.accepts) return false;
  // GTK sends drag-leave before drag-drop, so the band shown last is already cleared and cannot be
  // reused here.
  const std::optional<DropBand> band = acceptedBandAt(*dragged, y);
  showBand(std::nullopt, false);
  if (!band) return false;
  if (rules_.onDrop) rules_.onDrop(dragged, *band);
  return true;
}

void DropTargetRow::leaveDrag() { showBand(std::nullopt, false); }

void DropTargetRow::resetDropState() {
  hovered_ = false;
  refused_ = false;
  band_.reset();
  dropStateChanged();
}

void DropTargetRow::setHovered(bool hovered) {
  // Leaving with a band still set goes through even when the hover flag is already false, because
  // the band has to be cleared.
  if (hovered == hovered_ && (hovered || !band_)) return;
  hovered_ = hovered;
  if (!hovered) band_.reset();
  dropStateChanged();
}

void DropTargetRow::showBand(std::optional<DropBand> band, bool refused) {
  if (band == band_ && refused == refused_) return;
  band_ = band;
  refused_ = refused;
  dropStateChanged();
}

bool DropTargetRow::on_drag_motion(const Glib::RefPtr<Gdk::DragContext>& context, int, int y, guint time) {
  const std::shared_ptr<LineItem> dragged = DragHandle::draggedOf(context, target_);
  // Returning false tells GTK that this row is no drop site for the drag, so a widget further up
  // can take it.
  if (!dragged) return false;
  const bool accepted = moveDrag(dragged, y).has_value();
  gdk_drag_status(context->gobj(), accepted ? GDK_ACTION_MOVE : GdkDragAction(0), time);
  return true;
}

bool DropTargetRow::on_drag_drop(const Glib::RefPtr<Gdk::DragContext>& context, int, int y, guint time) {
  const std::shared_ptr<LineItem> dragged = DragHandle::draggedOf(context, target_);
  if (!dragged) return false;
  // A refused drop is finished too, as unsuccessful, so the source's drag ends. The false after it
  // means the source is not asked to delete its data, although the action is a move: the move
  // itself is left to onDrop.
  context->drag_finish(dropDrag(dragged, y), false, time);
  return true;
}

void DropTargetRow::on_drag_leave(const Glib::RefPtr<Gdk::DragContext>&, guint) { leaveDrag(); }

bool DropTargetRow::on_enter_notify_event(GdkEventCrossing* event) {
  setHovered(true);
  return Gtk::EventBox::on_enter_notify_event(event);
}

bool DropTargetRow::on_leave_notify_event(GdkEventCrossing* event) {
  // Crossing into a child is no leave.
  if (event->detail != GDK_NOTIFY_INFERIOR) setHovered(false);
  return Gtk::EventBox::on_leave_notify_event(event);
}

}  // namespace tessarel
