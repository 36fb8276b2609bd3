/*
 * Feeds pointers by hand to the two gesture classes, without a window. The tracker is asked for
 * its details after each change in the number of pointers; the detector must first accept a
 * pointer, and its callbacks only count what gets through.
 */
#include "canvas/src/views/scale_gesture_tracker.h"

#include <gtest/gtest.h>

#include <numbers>

#include "canvas/src/views/drag_gesture_detector.h"

namespace tessarel {
namespace {

TEST(ScaleGestureTrackerTest, OnePointerIsADragAndTwoPinchAndTurnFromWhereTheyStarted) {
  ScaleGestureTracker tracker;
  tracker.add(1, {0, 0});
  tracker.move(1, {10, 5});
  ScaleGestureDetails details = tracker.details();
  EXPECT_EQ(details.focalPoint, (Point2D{10, 5}));
  EXPECT_EQ(details.scale, 1);
  EXPECT_EQ(details.rotation, 0);
  EXPECT_EQ(details.pointerCount, 1);

  tracker.add(2, {30, 5});
  // The pair starts at (10, 5) and (30, 5), each 10 from the midpoint (20, 5). With the second at
  // (10, 45) the midpoint is (10, 25) and the distance 20, hence the scale 2.
  tracker.move(2, {10, 45});  // twice as far from the focal point, a quarter turn clockwise about the first
  details = tracker.details();
  EXPECT_EQ(details.pointerCount, 2);
  EXPECT_EQ(details.focalPoint, (Point2D{10, 25}));
  EXPECT_DOUBLE_EQ(details.scale, 2);
  EXPECT_DOUBLE_EQ(details.rotation, std::numbers::pi / 2);

  tracker.remove(1);
  details = tracker.details();
  EXPECT_EQ(details.pointerCount, 1);
  EXPECT_EQ(details.scale, 1) << "measured afresh from the change";
}

TEST(DragGestureDetectorTest, ItFollowsOnePointerAndEndsOnALiftOrACancel) {
  int downs = 0, moves = 0, ups = 0;
  DragGestureDetector detector(
      {.onDown = [&downs](Point2D) { ++downs; }, .onMove = [&moves](Point2D) { ++moves; }, .onUp = [&ups] { ++ups; }});
  EXPECT_TRUE(detector.addPointer(1));
  EXPECT_FALSE(detector.addPointer(2)) << "one at a time";
  detector.handleEvent({.phase = CanvasPointerPhase::down, .pointer = 1});
  // Pointer 2 was refused above, so neither its move nor its lift may count or end the tracking.
  detector.handleEvent({.phase = CanvasPointerPhase::move, .pointer = 2});
  detector.handleEvent({.phase = CanvasPointerPhase::move, .pointer = 1});
  detector.handleEvent({.phase = CanvasPointerPhase::up, .pointer = 2});
  EXPECT_TRUE(detector.isTracking());
  // A cancel runs onUp too, so ups reaches 1 although pointer 1 never lifts.
  detector.handleEvent({.phase = CanvasPointerPhase::cancel, .pointer = 1});
  EXPECT_FALSE(detector.isTracking());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(detector.addPointer(2));
}

}  // namespace
}  // namespace tessarel
