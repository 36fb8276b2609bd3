/*
 * Reduces the pointers of a gesture to a focal point, a scale and a rotation. Adding or removing a
 * pointer takes a new starting span and angle, so scale returns to 1 and rotation to 0; moving
 * only stores the position, and details compares the present with that start.
 */
#include "canvas/src/views/scale_gesture_tracker.h"

#include <algorithm>
#include <cmath>

namespace tessarel {

void ScaleGestureTracker::add(int pointer, Point2D position) {
  // A repeated add would count the pointer twice in the mean and restart the gesture.
  if (contains(pointer)) return;
  pointers_.push_back({pointer, position});
  restart();
}

void ScaleGestureTracker::move(int pointer, Point2D position) {
  for (Tracked& tracked : pointers_) {
    if (tracked.pointer == pointer) tracked.position = position;
  }
}

void ScaleGestureTracker::remove(int pointer) {
  std::erase_if(pointers_, [pointer](const Tracked& tracked) { return tracked.pointer == pointer; });
  restart();
}

bool ScaleGestureTracker::contains(int pointer) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [pointer](const Tracked& tracked) { return tracked.pointer == pointer; });
}

ScaleGestureDetails ScaleGestureTracker::details() const {
  ScaleGestureDetails details{.focalPoint = focalPoint(), .pointerCount = pointerCount()};
  if (pointers_.size() >= 2) {
    // Pointers at (0, 0) and (10, 0) have span 5; moving the second to (20, 0) makes it 10, so
    // scale 2. Pointers that started on one spot have span 0, and scale stays 1.
    if (startSpan_ > 0) details.scale = span() / startSpan_;
    details.rotation = angle() - startAngle_;
  }
  return details;
}

Point2D ScaleGestureTracker::focalPoint() const {
  Point2D sum;
  for (const Tracked& tracked : pointers_) {
    sum.x += tracked.position.x;
    sum.y += tracked.position.y;
  }
  // Dividing by 1 gives the origin when no pointer is left.
  const double count = pointers_.empty() ? 1 : static_cast<double>(pointers_.size());
  return {sum.x / count, sum.y / count};
}

double ScaleGestureTracker::span() const {
  const Point2D focal = focalPoint();
  double sum = 0;
  for (const Tracked& tracked : pointers_) {
    sum += std::hypot(tracked.position.x - focal.x, tracked.position.y - focal.y);
  }
  return pointers_.empty() ? 0 : sum / static_cast<double>(pointers_.size());
}

double ScaleGestureTracker::angle() const {
  if (pointers_.size() < 2) return 0;
  return std::atan2(pointers_[1].position.y - pointers_[0].position.y,
                    pointers_[1].position.x - pointers_[0].position.x);
}

void ScaleGestureTracker::restart() {
  startSpan_ = span();
  startAngle_ = angle();
}

}  // namespace tessarel
