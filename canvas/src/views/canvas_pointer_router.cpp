/*
 * Decides which layer a set of pointers belongs to and feeds it their events. The claim drives it:
 * a first down leads to freeStyle or possible, accept turns possible into shape, object, control
 * or rejected once a pointer passes the slop, and up goes back to none when the pointers are gone.
 * What down records (the hit, its object's frame, the down positions) is what accept and the
 * gesture helpers work from, while the tracker holds the current positions.
 */
#include "canvas/src/views/canvas_pointer_router.h"

#include <cmath>

#include "canvas/src/views/free_style_widget.h"
#include "canvas/src/views/shape_widget.h"

namespace tessarel {

void CanvasPointerRouter::handle(const CanvasPointerEvent& event) {
  switch (event.phase) {
    case CanvasPointerPhase::down:
      down(event);
      break;
    case CanvasPointerPhase::move:
      move(event);
      break;
    case CanvasPointerPhase::up:
    case CanvasPointerPhase::cancel:
      up(event);
      break;
  }
}

void CanvasPointerRouter::down(const CanvasPointerEvent& event) {
  switch (claim_) {
    case Claim::none:
      if (freeStyle_.capturing()) {
        if (freeStyle_.detector().addPointer(event.pointer)) {
          claim_ = Claim::freeStyle;
          freeStyle_.detector().handleEvent(event);
        }
        return;
      }
      claim_ = Claim::possible;
      restartPending_ = false;
      kind_ = event.kind;
      // Only the first pointer is hit-tested; those that join later act on its target.
      target_ = objects_.hitTest(event.position);
      if (target_ && target_->kind != ObjectWidget::Hit::Kind::background) {
        // A control drag does not pass through startGesture, so this is the frame it measures in.
        if (const auto entry = objects_.entryAt(target_->index)) frame_ = objects_.frameOf(*entry->drawable);
      }
      downs_ = {{event.pointer, event.position}};
      tracker_ = {};
      tracker_.add(event.pointer, event.position);
      return;
    case Claim::freeStyle:
      // The free-style layer follows one pointer and lets no other layer have the others.
      freeStyle_.detector().addPointer(event.pointer);
      return;
    case Claim::possible:
      downs_[event.pointer] = event.position;
      tracker_.add(event.pointer, event.position);
      return;
    case Claim::shape:
    case Claim::object:
      // Another pointer ends the gesture; the next move starts it again with every pointer.
      if (!restartPending_) endGesture();
      // A third pointer before the next move finds this set and does not end the gesture twice.
      restartPending_ = true;
      downs_[event.pointer] = event.position;
      tracker_.add(event.pointer, event.position);
      return;
    case Claim::control:
    case Claim::rejected:
      return;
  }
}

void CanvasPointerRouter::move(const CanvasPointerEvent& event) {
  switch (claim_) {
    case Claim::none:
    case Claim::rejected:
      return;
    case Claim::freeStyle:
      freeStyle_.detector().handleEvent(event);
      return;
    case Claim::possible: {
      if (!tracker_.contains(event.pointer)) return;
      tracker_.move(event.pointer, event.position);
      const Point2D from = downs_[event.pointer];
      const double slop = kind_ == CanvasPointerKind::touch ? kTouchSlop : kPreciseSlop;
      // Strictly more than the slop: a mouse going from (10, 10) to (11, 11) moves 1.41 and can
      // still tap; going to (12, 11) it moves 2.24 and drags.
      if (std::hypot(event.position.x - from.x, event.position.y - from.y) > slop) accept();
      return;
    }
    case Claim::shape:
    case Claim::object:
      if (!tracker_.contains(event.pointer)) return;
      tracker_.move(event.pointer, event.position);
      // The tracker already has the new position, so the restarted gesture begins where the
      // pointers are now and its first update brings no jump.
      if (restartPending_) {
        restartPending_ = false;
        startGesture();
      }
      if (claim_ == Claim::shape) {
        shape_.onScaleUpdate(tracker_.details().focalPoint);
      } else if (const auto entry = targetEntry()) {
        objects_.onDrawableScaleUpdate(*entry, localDetails());
      }
      return;
    case Claim::control:
      if (event.pointer != controlPointer_) return;
      if (const auto entry = targetEntry()) {
        objects_.onControlPanUpdate(target_->control, *entry, controlLocal(event.position));
      }
      return;
  }
}

void CanvasPointerRouter::up(const CanvasPointerEvent& event) {
  switch (claim_) {
    case Claim::none:
      return;
    case Claim::freeStyle:
      freeStyle_.detector().handleEvent(event);
      if (!freeStyle_.detector().isTracking()) claim_ = Claim::none;
      return;
    case Claim::possible:
      tracker_.remove(event.pointer);
      // Only the last pointer to lift makes the tap, so two fingers tapped together give one.
      if (tracker_.pointerCount() > 0) return;
      claim_ = Claim::none;
      if (event.phase == CanvasPointerPhase::cancel || !target_) return;
      if (target_->kind == ObjectWidget::Hit::Kind::background) {
        objects_.onBackgroundTapped();
      } else if (const auto entry = targetEntry()) {
        objects_.tapDrawable(entry->drawable);
      }
      return;
    case Claim::shape:
    case Claim::object:
      if (!tracker_.contains(event.pointer)) return;
      if (!restartPending_) endGesture();
      tracker_.remove(event.pointer);
      downs_.erase(event.pointer);
      // With pointers left the claim is kept: when one of two fingers lifts, the gesture ends, and
      // the other's next move starts one with a single pointer.
      restartPending_ = tracker_.pointerCount() > 0;
      if (!restartPending_) claim_ = Claim::none;
      return;
    case Claim::control:
      if (event.pointer != controlPointer_) return;
      claim_ = Claim::none;
      if (const auto entry = targetEntry()) objects_.onControlPanEnd(target_->control, *entry);
      return;
    case Claim::rejected:
      tracker_.remove(event.pointer);
      if (tracker_.pointerCount() == 0) claim_ = Claim::none;
      return;
  }
}

void CanvasPointerRouter::accept() {
  const bool onObject = target_ && target_->kind != ObjectWidget::Hit::Kind::background;
  // An active shape layer goes first, then a control under a single pointer; two pointers on a
  // control act on its object.
  if (shape_.active()) {
    claim_ = Claim::shape;
  } else if (onObject && target_->kind == ObjectWidget::Hit::Kind::control && tracker_.pointerCount() == 1) {
    claim_ = Claim::control;
  } else if (onObject) {
    claim_ = Claim::object;
  } else {
    // A drag from the background with no active shape does nothing until its pointers are lifted.
    claim_ = Claim::rejected;
    return;
  }
  // The gesture starts where its pointers went down, then follows them to where they are.
  ScaleGestureTracker current = tracker_;
  tracker_ = {};
  for (const auto& [pointer, position] : downs_) {
    // A pointer lifted within the slop is still in downs_ but no longer tracked, and takes no
    // part.
    if (current.contains(pointer)) tracker_.add(pointer, position);
  }
  if (claim_ == Claim::control) {
    controlPointer_ = downs_.begin()->first;
    const auto entry = targetEntry();
    if (!entry) {
      claim_ = Claim::rejected;
      return;
    }
    objects_.onControlPanStart(target_->control, *entry);
    objects_.onControlPanUpdate(target_->control, *entry, controlLocal(current.details().focalPoint));
    return;
  }
  startGesture();
  // The current positions come back only after the start, so the way through the slop counts: a
  // finger down at (100, 100) and now at (119, 100) starts at the first point and is updated to
  // the second.
  tracker_ = current;
  if (claim_ == Claim::shape) {
    shape_.onScaleUpdate(tracker_.details().focalPoint);
  } else if (const auto entry = targetEntry()) {
    objects_.onDrawableScaleUpdate(*entry, localDetails());
  }
}

void CanvasPointerRouter::startGesture() {
  if (claim_ == Claim::shape) {
    shape_.onScaleStart(tracker_.details().focalPoint, tracker_.pointerCount());
  } else if (const auto entry = targetEntry()) {
    // Positions count in the box as it lies when this gesture starts, which a gesture before may have moved.
    frame_ = objects_.frameOf(*entry->drawable);
    // The frame then stays fixed until the next start, so updates do not shift with the object
    // they move.
    objects_.onDrawableScaleStart(*entry, localDetails());
  }
}

void CanvasPointerRouter::endGesture() {
  if (claim_ == Claim::shape) {
    shape_.onScaleEnd();
  } else if (const auto entry = targetEntry()) {
    objects_.onDrawableScaleEnd(*entry);
  }
}

ScaleGestureDetails CanvasPointerRouter::localDetails() const {
  ScaleGestureDetails details = tracker_.details();
  details.focalPoint = frame_.toLocal(details.focalPoint);
  return details;
}

Point2D CanvasPointerRouter::controlLocal(Point2D canvasPoint) const {
  const Point2D local = frame_.toLocal(canvasPoint);
  const Point2D origin = objects_.controlOrigin(target_->control, frame_.objectSize);
  // In box coordinates, a point at (50, 8) on a control whose origin is (44, 0) becomes (6, 8).
  return {local.x - origin.x, local.y - origin.y};
}

std::optional<ObjectEntry> CanvasPointerRouter::targetEntry() const {
  if (!target_ || target_->kind == ObjectWidget::Hit::Kind::background) return std::nullopt;
  // Looked up on each call, so callers get the entry as it stands and skip their step if there is
  // none.
  return objects_.entryAt(target_->index);
}

std::string CanvasPointerRouter::cursorAt(Point2D position) const {
  switch (claim_) {
    case Claim::control:
    case Claim::object:
      // During a drag the cursor stays that of the grabbed target, even when the pointer leaves
      // it.
      return objects_.cursorFor(target_);
    case Claim::freeStyle:
    case Claim::shape:
      return {};
    default:
      return freeStyle_.capturing() ? std::string() : objects_.cursorFor(objects_.hitTest(position));
  }
}

}  // namespace tessarel
