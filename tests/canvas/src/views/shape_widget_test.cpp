// Dragging out shapes in a real window: the corner or start point stays under the first position, the factory is
// disarmed after each shape, two pointers draw nothing, and an armed factory draws even over an object.

#include "canvas/src/views/shape_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"
#include "tests/canvas/src/views/canvas_test_window.h"

namespace tessarel::test {
namespace {

class ShapeWidgetTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Settings with a shape factory already set, so that the first drag in a window built from them
  // draws. The paint is a known one, which lets a test check that it reaches the drawable and
  // outlives the clearing of the factory.
  static PainterSettings armed(std::shared_ptr<const ShapeFactory> factory) {
    PainterSettings settings;
    settings.shapeSettings = {.factory = std::move(factory), .paint = kShapePaint()};
    return settings;
  }
};

TEST_F(ShapeWidgetTest, ARectangleDraggedUpAndLeftIsNegativeWhileDraggedAndPositiveAroundTheSameCentreAtTheEnd) {
  CanvasTestWindow w(armed(std::make_shared<const RectangleFactory>()));
  w.press({300, 250});
  w.moveTo({250, 210});
  w.moveTo({100, 100});
  const auto* dragging = dynamic_cast<const RectangleDrawable*>(w.controller.drawables().back().get());
  ASSERT_TRUE(dragging);
  // The size is the current position minus the first one: (100 - 300, 100 - 250). The centre lies
  // halfway between the two, at (200, 175).
  EXPECT_EQ(dragging->size(), (Size2D{-200, -150}));
  EXPECT_EQ(dragging->position(), (Point2D{200, 175}));
  w.release({100, 100});
  // Looked up again rather than read through `dragging`, since the release puts a rectangle with a
  // positive size at the end of the list.
  const auto* done = dynamic_cast<const RectangleDrawable*>(w.controller.drawables().back().get());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->size(), (Size2D{200, 150}));
  EXPECT_EQ(done->position(), (Point2D{200, 175}));
  EXPECT_EQ(done->paint(), kShapePaint());
  EXPECT_EQ(w.controller.doneActions().size(), 1u);
  ASSERT_EQ(w.created.size(), 1u);
  EXPECT_EQ(w.created[0], w.controller.drawables().back());
}

TEST_F(ShapeWidgetTest, ALineKeepsItsStartUnderTheFirstPositionAndTurnsWhenDraggedBackThroughIt) {
  CanvasTestWindow w(armed(std::make_shared<const LineFactory>()));
  // Takes the last drawable afresh on each call, so every step checks the line as it is after its
  // own move. It gives null if that drawable is no line.
  const auto line = [&w] { return dynamic_cast<const LineDrawable*>(w.controller.drawables().back().get()); };
  w.press({100, 100});
  // Each expected position is the midpoint between the start (100, 100) and the pointer: for (100,
  // 160) that is (100, 130), with length 60 and a quarter turn, as y grows downwards. Back on the
  // start there is no direction to measure, and the angle must be 0. Beyond it the angle is pi,
  // not a negative length.
  const struct {
    Point2D to;
    double length;
    double angle;
    Point2D position;
  } steps[] = {
      {{200, 100}, 100, 0, {150, 100}},
      {{100, 160}, 60, std::numbers::pi / 2, {100, 130}},
      {{100, 100}, 0, 0, {100, 100}},
      {{50, 100}, 50, std::numbers::pi, {75, 100}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.length);
    w.moveTo(step.to);
    ASSERT_TRUE(line());
    EXPECT_NEAR(line()->length(), step.length, 1e-9);
    EXPECT_NEAR(line()->rotationAngle(), step.angle, 1e-9);
    EXPECT_NEAR(line()->position().x, step.position.x, 1e-9);
    EXPECT_NEAR(line()->position().y, step.position.y, 1e-9);
  }
  w.release({50, 100});
  EXPECT_EQ(w.controller.doneActions().size(), 1u);
}

TEST_F(ShapeWidgetTest, TheFactoryIsClearedAfterEachShapeSoASecondDragDrawsNothingUntilItIsSetAgain) {
  CanvasTestWindow w(armed(std::make_shared<const LineFactory>()));
  w.drag({50, 50}, {150, 50});
  EXPECT_EQ(w.controller.shapeFactory(), nullptr);
  EXPECT_EQ(w.controller.settings().shapeSettings.paint, kShapePaint()) << "the rest of the settings kept";
  EXPECT_EQ(w.controller.doneActions().size(), 1u) << "clearing the factory is no step";
  // With the factory gone this drag must leave both the drawables and the created list at one
  // entry.
  w.drag({50, 150}, {150, 150});
  EXPECT_EQ(w.controller.drawables().size(), 1u);
  EXPECT_EQ(w.created.size(), 1u);
  w.controller.setShapeFactory(std::make_shared<const RectangleFactory>());
  w.drag({50, 150}, {150, 250});
  EXPECT_EQ(w.controller.drawables().size(), 2u);
  EXPECT_EQ(w.created.size(), 2u);
}

TEST_F(ShapeWidgetTest, ADragStartedWithTwoPointersCreatesNothing) {
  CanvasTestWindow w(armed(std::make_shared<const RectangleFactory>()));
  w.touchBegin(1, {100, 100});
  w.touchBegin(2, {160, 140});
  // Both pointers are down before either moves, so the gesture has two pointers from its start.
  w.touchMove(1, {60, 60});
  w.touchMove(2, {220, 200});
  w.touchEnd(1, {60, 60});
  w.touchEnd(2, {220, 200});
  EXPECT_TRUE(w.controller.drawables().empty());
  EXPECT_TRUE(w.created.empty());
  EXPECT_NE(w.controller.shapeFactory(), nullptr) << "nothing finished, nothing disarmed";

  // The same rule on the layer itself, without the gesture recognition in between: a start with
  // two pointers begins no shape, and the end that follows must cope with having none to finish.
  w.canvas->shapeLayer().onScaleStart({10, 10}, 2);
  w.canvas->shapeLayer().onScaleEnd();
  EXPECT_TRUE(w.controller.drawables().empty());
}

TEST_F(ShapeWidgetTest, WithAFactorySetADragOverAnObjectDrawsANewShapeAndATapStillSelects) {
  const auto rectangle = rectangleAt({200, 150});
  PainterSettings settings = armed(std::make_shared<const LineFactory>());
  CanvasTestWindow w(settings, {rectangle});
  // The tap comes first, so the drag below starts over an object that is already selected, and
  // still has to go to the shape layer.
  w.tap({200, 150});
  EXPECT_EQ(w.controller.selectedObjectDrawable(), rectangle);
  w.drag({200, 150}, {300, 150});
  ASSERT_EQ(w.controller.drawables().size(), 2u);
  // Compares the pointers, so even an equal copy put in the object's place would fail here.
  EXPECT_EQ(w.controller.drawables()[0], rectangle) << "the object did not move";
  EXPECT_TRUE(dynamic_cast<const LineDrawable*>(w.controller.drawables()[1].get()));
}

}  // namespace
}  // namespace tessarel::test
