// Free-hand and eraser strokes in a real window: one undo step each, every pointer position a point, any button,
// one pointer at a time, and nothing while a shape factory is set.

#include "canvas/src/views/free_style_widget.h"

#include <gtest/gtest.h>

#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/grouped_drawable.h"
#include "canvas/src/controllers/factories/line_factory.h"
#include "tests/canvas/src/views/canvas_test_window.h"

namespace tessarel::test {
namespace {

// Draws with mouse and touch events on a canvas window and compares the drawables, undo steps and
// creation reports that result. A press opens a stroke, moves add to it and the release of the
// same pointer closes it, at which point one drawable reaches the controller and the host's
// created list. Settings changed between or during strokes decide what becomes of the pointer
// events that follow.
class FreeStyleWidgetTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(FreeStyleWidgetTest, EveryPositionBecomesAPointInTheOrderReceived) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  // The point sent twice and the step back to {12, 9} must survive, so nothing may merge, thin out
  // or sort the positions.
  const std::vector<Point2D> positions{{10, 10}, {11, 10}, {11, 10}, {40, 70}, {12, 9}, {300, 200}};
  w.press(positions[0]);
  for (std::size_t i = 1; i < positions.size(); ++i) w.moveTo(positions[i]);
  // The release repeats the last position and must add no seventh point.
  w.release(positions.back());
  const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(w.controller.drawables().back().get());
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke->path(), positions);
  EXPECT_EQ(stroke->color(), Color{0xFFDC2626});
  EXPECT_EQ(stroke->strokeWidth(), 4);
}

TEST_F(FreeStyleWidgetTest, EachStrokeAndEachEraserStrokeIsOneUndoStepWithTheEraserGroupingUndoneWithIt) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  w.drag({10, 10}, {100, 10}, 6);
  w.drag({10, 50}, {100, 50}, 6);
  EXPECT_EQ(w.controller.doneActions().size(), 2u);
  const DrawableList strokes = w.controller.drawables();

  w.controller.setSettings(freeStyle(FreeStyleMode::erase));
  // A vertical pass at x = 50 crosses both strokes. Six moves after the press make 7 points, and
  // the list becomes a group of the strokes followed by the eraser.
  w.drag({50, 0}, {50, 80}, 6);
  EXPECT_EQ(w.controller.doneActions().size(), 3u);
  ASSERT_EQ(w.controller.drawables().size(), 2u);
  EXPECT_TRUE(dynamic_cast<const GroupedDrawable*>(w.controller.drawables()[0].get()));
  const auto* eraser = dynamic_cast<const EraseDrawable*>(w.controller.drawables()[1].get());
  ASSERT_TRUE(eraser);
  EXPECT_EQ(eraser->path().size(), 7u);
  EXPECT_EQ(w.created.size(), 3u);

  w.controller.undo();
  // One undo must take away the eraser and the group together, giving back the list saved before
  // erasing.
  EXPECT_EQ(w.controller.drawables(), strokes) << "the strokes, ungrouped";
  w.controller.undo();
  EXPECT_EQ(w.controller.drawables().size(), 1u);
}

TEST_F(FreeStyleWidgetTest, TheRightButtonStartsAStrokeLikeTheLeft) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  // Three moves, then GDK's button 3, the right one: the press plus the moves give 4 points.
  w.drag({20, 20}, {80, 40}, 3, 3);
  ASSERT_EQ(w.controller.drawables().size(), 1u);
  EXPECT_EQ(dynamic_cast<const FreeStyleDrawable&>(*w.controller.drawables()[0]).path().size(), 4u);
  EXPECT_EQ(w.created.size(), 1u);
}

TEST_F(FreeStyleWidgetTest, ASecondPointerDuringAStrokeIsIgnoredAndTheStrokeEndsWithTheFirst) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  w.touchBegin(1, {10, 10});
  w.touchBegin(2, {200, 200});
  w.touchMove(2, {210, 210});
  w.touchMove(1, {20, 20});
  // Neither the second finger's positions nor its lifting may touch the stroke, which stays open
  // until touch 1 ends.
  w.touchEnd(2, {210, 210});
  EXPECT_TRUE(w.created.empty()) << "the second finger lifted";
  w.touchMove(1, {30, 30});
  w.touchEnd(1, {30, 30});
  ASSERT_EQ(w.controller.drawables().size(), 1u);
  EXPECT_EQ(dynamic_cast<const FreeStyleDrawable&>(*w.controller.drawables()[0]).path(),
            (std::vector<Point2D>{{10, 10}, {20, 20}, {30, 30}}));
  EXPECT_EQ(w.created.size(), 1u);
}

TEST_F(FreeStyleWidgetTest, WithAShapeFactorySetTheFreeStyleLayerTakesNothing) {
  PainterSettings settings = freeStyle(FreeStyleMode::draw);
  settings.shapeSettings.factory = std::make_shared<const LineFactory>();
  CanvasTestWindow w(settings);
  EXPECT_FALSE(w.canvas->freeStyleLayer().capturing());
  // The drag still draws, but through the factory, so the result is a line and not a stroke.
  w.drag({20, 20}, {120, 20});
  ASSERT_EQ(w.controller.drawables().size(), 1u);
  EXPECT_TRUE(dynamic_cast<const LineDrawable*>(w.controller.drawables()[0].get()));
}

TEST_F(FreeStyleWidgetTest, AStrokeWhoseModeIsSwitchedOffMidwayEndsAndTheNextOneDraws) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  w.press({10, 10});
  w.moveTo({20, 20});
  // Default settings turn drawing off with the button still down, so this call itself finishes the
  // stroke. The release that follows must add nothing, leaving 2 drawables and 2 reports after the
  // next drag.
  w.controller.setSettings(PainterSettings{});
  EXPECT_EQ(w.created.size(), 1u) << "the stroke drawn so far is finished";
  w.release({20, 20});
  w.controller.setSettings(freeStyle(FreeStyleMode::draw));
  w.drag({50, 50}, {60, 60});
  EXPECT_EQ(w.controller.drawables().size(), 2u);
  EXPECT_EQ(w.created.size(), 2u);
}

}  // namespace
}  // namespace tessarel::test
