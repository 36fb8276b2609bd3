/*
 * Exercises the drawing side of measuring: tool choice, shape factories, colours, and polygons
 * built tap by tap out of LineDrawable edges on the canvas. The mixin keeps vertices and edge
 * indices beside the canvas, and the tests check after undo, redo, clear, removal and resize that
 * the two still agree. expectRelationsHold states that agreement and is called after such steps. A
 * virtual clock and runPendingEvents make the delayed and periodic re-arming of the factory happen
 * at exact moments.
 */
#include "app/services/measurement/measurement_painter_mixin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/services/measurement/measurement_color_palette.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"
#include "canvas/src/controllers/painter_controller.h"
#include "tests/support/run_loop.h"

namespace tessarel::measurement_painter_mixin_test {
namespace {

using namespace std::chrono_literals;

const Paint kUserPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};

class MeasurementPainterMixinTest : public ::testing::Test {
 protected:
  // The painter has to be initialized before any helper runs, because canvas() dereferences the
  // controller without a check. After disposePainter the controller is null, so canvas() must not
  // be called any more.
  MeasurementPainterMixinTest() { mixin_.initializePainter(); }

  PainterController& canvas() { return *mixin_.painterController(); }

  void tap(std::initializer_list<Point2D> points) {
    for (Point2D point : points) mixin_.handleTapDown(point);
  }

  // Returns the same pointer that went onto the canvas, so a test can check that this very
  // drawable is still there after other steps.
  DrawablePtr addUserLine(Point2D at) {
    auto line = std::make_shared<const LineDrawable>(at, 50, kUserPaint);
    canvas().addDrawables({line});
    return line;
  }

  // The three relations polygon drawing keeps, whatever happened to the canvas.
  void expectRelationsHold(const std::string& after) {
    SCOPED_TRACE(after);
    const DrawableList& drawables = canvas().drawables();
    std::size_t finishedEdges = 0;
    for (const auto& polygon : mixin_.completedPolygons()) finishedEdges += polygon.size();
    // A polygon being drawn has at least one vertex, which keeps the unsigned subtraction from
    // wrapping. It has one edge fewer than vertices, as the closing edge is missing.
    const std::size_t inProgressEdges = mixin_.isDrawingPolygon() ? mixin_.polygonPoints().size() - 1 : 0;
    // A finished polygon has as many edges as vertices. One finished triangle and three vertices
    // in progress therefore need 3 + 2 = 5 indices.
    EXPECT_EQ(mixin_.polygonEdgeIndices().size(), finishedEdges + inProgressEdges);
    for (int index : mixin_.polygonEdgeIndices()) {
      // An index past the end has to stop this check here, because the next line uses it to read
      // the list.
      ASSERT_LT(index, static_cast<int>(drawables.size()));
      EXPECT_NE(dynamic_cast<const LineDrawable*>(drawables[index].get()), nullptr);
    }
    // The edges in progress must be the newest drawables, with nothing on top of them. With 5
    // drawables and 2 such edges, these are the indices 4 and 3.
    for (std::size_t last = 0; last < inProgressEdges; ++last) {
      EXPECT_TRUE(mixin_.polygonEdgeIndices().contains(static_cast<int>(drawables.size() - 1 - last)));
    }
    if (!mixin_.isDrawingPolygon()) {
      EXPECT_TRUE(mixin_.polygonPoints().empty());
    }
  }

  // The clock and its scope stand before mixin_ because members are built in order and destroyed
  // in reverse: the virtual clock is in place before the mixin can start a timer and remains until
  // the mixin is gone.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  int stateUpdates_ = 0;
  MeasurementPainterMixin mixin_{[this] { ++stateUpdates_; }};
};

enum class Factory { none, line, rectangle };

// Tells the factories apart by their dynamic type. A null factory fails both casts and gives none;
// a factory of some other type also gives none but fails the test.
Factory factoryOf(const PainterController& canvas) {
  const ShapeFactory* factory = canvas.shapeFactory().get();
  if (dynamic_cast<const LineFactory*>(factory)) return Factory::line;
  if (dynamic_cast<const RectangleFactory*>(factory)) return Factory::rectangle;
  EXPECT_EQ(factory, nullptr);
  return Factory::none;
}

TEST_F(MeasurementPainterMixinTest, EachToolSetsItsFreeHandModeAndShapeFactory) {
  struct Case {
    std::function<void(MeasurementPainterMixin&)> pick;
    std::string key;
    FreeStyleMode mode;
    Factory factory;
  };
  const Case cases[] = {
      {&MeasurementPainterMixin::onToolDraw, "draw", FreeStyleMode::draw, Factory::none},
      {&MeasurementPainterMixin::onToolSelect, "select", FreeStyleMode::none, Factory::none},
      {&MeasurementPainterMixin::onToolMove, "move", FreeStyleMode::none, Factory::none},
      {&MeasurementPainterMixin::onToolErase, "erase", FreeStyleMode::erase, Factory::none},
      {&MeasurementPainterMixin::onToolLine, "line", FreeStyleMode::none, Factory::line},
      {&MeasurementPainterMixin::onToolRectangle, "rectangle", FreeStyleMode::none, Factory::rectangle},
      {&MeasurementPainterMixin::onToolPolygon, "polygon", FreeStyleMode::none, Factory::none},
  };
  // The rows share one mixin, so their order matters: polygon follows rectangle and therefore has
  // to drop a factory that is really set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const int updates = stateUpdates_;
    c.pick(mixin_);
    EXPECT_EQ(mixin_.currentTool(), c.key);
    EXPECT_EQ(canvas().settings().freeStyleSettings.mode, c.mode);
    EXPECT_EQ(canvas().settings().freeStyleSettings.strokeWidth, 3);
    EXPECT_EQ(factoryOf(canvas()), c.factory);
    // Picking a tool has to notify the owner at least once; the exact number of calls is left
    // open.
    EXPECT_GT(stateUpdates_, updates);
  }
}

// These values are what initializePainter leaves behind, before any tool has been picked.
TEST_F(MeasurementPainterMixinTest, TheStartSettingsAreTheSelectToolInRedWithBoldSixteenPixelText) {
  EXPECT_EQ(mixin_.currentTool(), "select");
  EXPECT_EQ(mixin_.selectedColor(), Color{0xFFF44336});
  const PainterSettings& settings = canvas().settings();
  EXPECT_EQ(settings.freeStyleSettings.mode, FreeStyleMode::none);
  EXPECT_EQ(settings.shapeSettings.paint.color, Color{0xFFF44336});
  EXPECT_EQ(settings.shapeSettings.paint.strokeWidth, 3);
  EXPECT_EQ(settings.shapeSettings.paint.style, PaintStyle::stroke);
  EXPECT_EQ(settings.textSettings.textStyle.fontSize, 16);
  EXPECT_EQ(settings.textSettings.textStyle.fontWeight, 700);
  EXPECT_NE(settings.textSettings.focusNode, nullptr);
  EXPECT_FALSE(settings.scaleSettings.enabled);
  EXPECT_EQ(factoryOf(canvas()), Factory::none);
}

TEST_F(MeasurementPainterMixinTest, LineThenPolygonThenDrawLeavesNoFactoryAndBackToLineArmsItAfterEveryLine) {
  mixin_.onToolLine();
  mixin_.onToolPolygon();
  mixin_.onToolDraw();
  // Lets any work queued by the line tool run now, when draw is already chosen. A late re-arm
  // would bring the line factory back and show up in the next check.
  test::runPendingEvents();
  EXPECT_EQ(factoryOf(canvas()), Factory::none);
  EXPECT_EQ(canvas().settings().freeStyleSettings.mode, FreeStyleMode::draw);

  mixin_.onToolLine();
  EXPECT_EQ(factoryOf(canvas()), Factory::line);
  EXPECT_EQ(canvas().settings().freeStyleSettings.mode, FreeStyleMode::none);
  // Once more after the current event: a canvas gesture that ends in the same turn dropped it.
  canvas().setShapeFactory(nullptr);
  test::runPendingEvents();
  EXPECT_EQ(factoryOf(canvas()), Factory::line);

  // The canvas drops its factory at the end of each shape gesture and reports the new line.
  canvas().setShapeFactory(nullptr);
  // The report arms the factory after 100 ms and not at once: at 99 ms it is still missing, and
  // one more millisecond brings it back.
  mixin_.maintainShapeFactoryAfterDrawing();
  clock_.advance(99ms);
  EXPECT_EQ(factoryOf(canvas()), Factory::none);
  clock_.advance(1ms);
  EXPECT_EQ(factoryOf(canvas()), Factory::line);

  // Without the report, the periodic check finds the factory missing within 500 ms.
  clock_.advance(300ms);
  // By now 100 + 300 = 400 ms of virtual time have passed since the set-up. The next check is due
  // at 500 ms, so the factory is still missing at 499 and back one millisecond later.
  canvas().setShapeFactory(nullptr);
  clock_.advance(99ms);
  EXPECT_EQ(factoryOf(canvas()), Factory::none);
  clock_.advance(1ms);
  EXPECT_EQ(factoryOf(canvas()), Factory::line);
}

TEST_F(MeasurementPainterMixinTest, AReArmThatComesAfterASwitchToAnotherToolOrAfterDisposalDoesNothing) {
  mixin_.onToolRectangle();
  canvas().setShapeFactory(nullptr);
  mixin_.maintainShapeFactoryAfterDrawing();
  // The re-arm asked for by the line above is still pending here and must find that its tool is no
  // longer chosen.
  mixin_.onToolSelect();
  // One second covers both the delay of 100 ms and the periodic check of 500 ms.
  clock_.advance(1s);
  test::runPendingEvents();
  EXPECT_EQ(factoryOf(canvas()), Factory::none);

  mixin_.onToolLine();
  mixin_.maintainShapeFactoryAfterDrawing();
  // Disposal has to cancel the pending re-arm as well as the periodic check, as the last assertion
  // allows no timer at all.
  mixin_.disposePainter();
  EXPECT_EQ(mixin_.painterController(), nullptr);
  clock_.advance(1s);
  test::runPendingEvents();
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(MeasurementPainterMixinTest, AColourChangeColoursLaterShapesAndEdgesOnly) {
  mixin_.onToolPolygon();
  tap({{100, 100}, {200, 100}});
  // Two taps have made one edge so far. The colour changes in the middle of the polygon, which has
  // to go on, so its second edge gets the new colour while the first keeps the old one.
  mixin_.onColorChanged(kMeasurementColorPalette[1].color);
  EXPECT_EQ(mixin_.currentTool(), "polygon");
  tap({{200, 200}});
  const DrawableList& drawables = canvas().drawables();
  ASSERT_EQ(drawables.size(), 2u);
  EXPECT_EQ(dynamic_cast<const LineDrawable&>(*drawables[0]).paint().color, kMeasurementColorPalette[0].color);
  EXPECT_EQ(dynamic_cast<const LineDrawable&>(*drawables[1]).paint().color, kMeasurementColorPalette[1].color);
  EXPECT_EQ(canvas().settings().shapeSettings.paint.color, kMeasurementColorPalette[1].color);
  EXPECT_EQ(canvas().settings().freeStyleSettings.color, kMeasurementColorPalette[1].color);
  EXPECT_EQ(canvas().settings().textSettings.textStyle.color, kMeasurementColorPalette[1].color);
}

TEST_F(MeasurementPainterMixinTest, ATapWithinTwentyPixelsOfTheFirstOfThreeVerticesClosesThePolygon) {
  struct Case {
    const char* name;
    Point2D last;
    bool closes;
  };
  // The distance is measured to the first vertex (100,100). The offsets 10 and 5 give about 11.2,
  // and 18 and 12 give about 21.6; a distance of exactly 20 still closes.
  const Case cases[] = {
      {"11.2 pixels from the first vertex", {110, 105}, true},
      {"exactly 20 pixels", {100, 120}, true},
      {"21.6 pixels", {118, 112}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs an empty canvas and no finished polygons, because the checks below count from
    // zero.
    mixin_.clearDrawables();
    mixin_.onToolPolygon();
    tap({{100, 100}, {200, 100}, {200, 200}, c.last});
    if (c.closes) {
      EXPECT_FALSE(mixin_.isDrawingPolygon());
      EXPECT_TRUE(mixin_.polygonPoints().empty());
      ASSERT_EQ(mixin_.completedPolygons().size(), 1u);
      // The tap that closes is not a vertex itself: the polygon keeps its three points, and the
      // closing edge runs to the first vertex and not to the tapped point.
      EXPECT_EQ(mixin_.completedPolygons()[0], (std::vector<Point2D>{{100, 100}, {200, 100}, {200, 200}}));
      EXPECT_EQ(canvas().drawables().size(), 3u);
      EXPECT_EQ(mixin_.polygonEdgeIndices(), (std::set<int>{0, 1, 2}));
      // The closing edge runs from (200,200) back to (100,100), so its middle is (150,150), its
      // length about 141.4 and its angle -135 degrees. The order of its ends matters for the
      // angle.
      const auto& closing = dynamic_cast<const LineDrawable&>(*canvas().drawables()[2]);
      EXPECT_EQ(closing.position(), (Point2D{150, 150}));
      EXPECT_NEAR(closing.length(), std::hypot(100, 100), 1e-9);
      EXPECT_NEAR(closing.rotationAngle(), std::atan2(-100, -100), 1e-9);
    } else {
      EXPECT_TRUE(mixin_.isDrawingPolygon());
      EXPECT_EQ(mixin_.polygonPoints().size(), 4u);
      EXPECT_TRUE(mixin_.completedPolygons().empty());
      // Four vertices without a closing edge have three edges, as many as the closed triangle.
      EXPECT_EQ(canvas().drawables().size(), 3u);
    }
    expectRelationsHold(c.name);
  }
}

TEST_F(MeasurementPainterMixinTest, WithTwoVerticesATapOnTheFirstIsAnOrdinaryVertex) {
  mixin_.onToolPolygon();
  // On the third tap only two vertices exist, too few to close, so even a tap exactly on the first
  // one becomes a vertex.
  tap({{100, 100}, {200, 100}, {100, 100}});
  EXPECT_TRUE(mixin_.isDrawingPolygon());
  EXPECT_EQ(mixin_.polygonPoints().size(), 3u);
  // This tap is about 1.4 from the first vertex and now closes. The last vertex equals the first,
  // so the closing edge has length zero, but it still has to be counted as an edge.
  tap({{101, 101}});
  EXPECT_FALSE(mixin_.isDrawingPolygon());
  ASSERT_EQ(mixin_.completedPolygons().size(), 1u);
  EXPECT_EQ(mixin_.completedPolygons()[0].size(), 3u);
  expectRelationsHold("closed on the third tap near the first vertex");
}

TEST_F(MeasurementPainterMixinTest, UndoWhileDrawingStepsBackOneVertexAtATimeAndLeavesOlderDrawables) {
  const DrawablePtr older = addUserLine({10, 10});
  mixin_.onToolPolygon();
  tap({{100, 100}, {200, 100}, {200, 200}, {150, 250}});
  ASSERT_EQ(canvas().drawables().size(), 4u);
  // The older line makes up for the missing closing edge: n vertices have n - 1 edges, plus that
  // line gives n drawables, so one number serves both checks.
  for (std::size_t vertices : {3u, 2u, 1u}) {
    mixin_.undoLastAnnotation();
    EXPECT_TRUE(mixin_.isDrawingPolygon());
    EXPECT_EQ(mixin_.polygonPoints().size(), vertices);
    EXPECT_EQ(canvas().drawables().size(), vertices);
    expectRelationsHold("undo to " + std::to_string(vertices) + " vertices");
  }
  // The only vertex left has no edge on the canvas. This undo just ends the polygon and must not
  // reach the older line.
  mixin_.undoLastAnnotation();
  EXPECT_FALSE(mixin_.isDrawingPolygon());
  EXPECT_EQ(canvas().drawables(), (DrawableList{older}));
  expectRelationsHold("undo to idle");
}

TEST_F(MeasurementPainterMixinTest, RedoWhileDrawingDoesNothing) {
  mixin_.onToolPolygon();
  tap({{100, 100}, {200, 100}, {200, 200}});
  mixin_.undoLastAnnotation();
  // The canvas still holds an undone edge, as canRedo shows below, but bringing it back would add
  // an edge without its vertex. The step stays available instead.
  mixin_.redoAnnotation();
  EXPECT_EQ(mixin_.polygonPoints().size(), 2u);
  EXPECT_EQ(canvas().drawables().size(), 1u);
  EXPECT_TRUE(canvas().canRedo());
}

TEST_F(MeasurementPainterMixinTest, RemovingTheSecondOfThreePolygonsRemovesItsEdgesAndReindexesTheThird) {
  mixin_.onToolPolygon();
  tap({{0, 0}, {100, 0}, {100, 100}, {1, 1}});
  // The polygon tool stays active after closing, so the next tap starts another polygon without a
  // new choice of tool.
  tap({{300, 0}, {400, 0}, {400, 100}, {300, 100}, {301, 1}});
  const DrawablePtr between = addUserLine({600, 600});
  tap({{700, 0}, {800, 0}, {800, 100}, {701, 1}});
  ASSERT_EQ(mixin_.completedPolygons().size(), 3u);
  const DrawableList before = canvas().drawables();
  ASSERT_EQ(before.size(), 11u);

  mixin_.removePolygonAt(1);
  const DrawableList expected{before[0], before[1], before[2], between, before[8], before[9], before[10]};
  EXPECT_EQ(canvas().drawables(), expected);
  ASSERT_EQ(mixin_.completedPolygons().size(), 2u);
  EXPECT_EQ(mixin_.completedPolygons()[1].front(), (Point2D{700, 0}));
  // Four edges are gone from the middle, so the last triangle moves from 8, 9, 10 to 4, 5, 6. The
  // user line is now at 3 and must not be among the edges.
  EXPECT_EQ(mixin_.polygonEdgeIndices(), (std::set<int>{0, 1, 2, 4, 5, 6}));
  expectRelationsHold("removal");

  // Two polygons are left, so 2 is the first index past the end. Indices outside the range are
  // ignored.
  for (int outside : {-1, 2, 7}) mixin_.removePolygonAt(outside);
  EXPECT_EQ(canvas().drawables(), expected);
}

TEST_F(MeasurementPainterMixinTest, TheRelationsHoldAfterEveryUndoRedoClearAndAbandonedPolygon) {
  mixin_.onToolPolygon();
  tap({{0, 0}, {100, 0}, {100, 100}, {1, 1}});
  expectRelationsHold("closed");

  mixin_.undoLastAnnotation();  // the closing edge goes: the other two are ordinary lines
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  expectRelationsHold("undone closing edge");
  // No polygon is being drawn here, so redo works, and the returned closing edge makes the three
  // lines a polygon again.
  mixin_.redoAnnotation();
  EXPECT_EQ(mixin_.completedPolygons().size(), 1u);
  expectRelationsHold("redone closing edge");

  mixin_.clearDrawables();
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  EXPECT_TRUE(mixin_.polygonEdgeIndices().empty());
  expectRelationsHold("clear");
  // Clearing is a single step of the history: one undo brings back all three edges and with them
  // the polygon.
  mixin_.undoLastAnnotation();
  EXPECT_EQ(mixin_.completedPolygons().size(), 1u);
  expectRelationsHold("undone clear");

  // Removing a polygon, unlike clearing, is undone edge by edge. After the first undo a single
  // line is back and there is no polygon yet; the third undo completes it.
  mixin_.removePolygonAt(0);
  mixin_.undoLastAnnotation();
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  expectRelationsHold("one edge back of a removed polygon");
  mixin_.undoLastAnnotation();
  mixin_.undoLastAnnotation();
  EXPECT_EQ(mixin_.completedPolygons().size(), 1u);
  expectRelationsHold("removal undone");

  tap({{300, 0}, {400, 0}, {400, 100}});
  expectRelationsHold("in progress");
  mixin_.onToolLine();  // abandons it: its two edges stay as ordinary lines
  EXPECT_FALSE(mixin_.isDrawingPolygon());
  // The finished triangle has 3 edges and the abandoned polygon left 2, which makes 5. The last
  // two are no longer listed as edges.
  EXPECT_EQ(canvas().drawables().size(), 5u);
  EXPECT_EQ(mixin_.polygonEdgeIndices(), (std::set<int>{0, 1, 2}));
  expectRelationsHold("abandoned");
  mixin_.undoLastAnnotation();
  EXPECT_EQ(canvas().drawables().size(), 4u);
  expectRelationsHold("an abandoned edge undone");
}

TEST_F(MeasurementPainterMixinTest, ALineDrawnWhereAnUndoneClosingEdgeWasIsNoEdge) {
  mixin_.onToolPolygon();
  tap({{0, 0}, {100, 0}, {100, 100}, {1, 1}});
  mixin_.undoLastAnnotation();
  // The new line takes index 2, where the closing edge was. A polygon recognised by its indices
  // alone would come back here with a foreign line as its edge.
  addUserLine({50, 50});
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  EXPECT_TRUE(mixin_.polygonEdgeIndices().empty());
  expectRelationsHold("a line in the closing edge's place");
}

TEST_F(MeasurementPainterMixinTest, RemovingOneEdgeByReferenceLeavesTheOthersAsOrdinaryLines) {
  mixin_.onToolPolygon();
  tap({{0, 0}, {100, 0}, {100, 100}, {1, 1}});
  // Without its middle edge the polygon no longer exists, and the two lines that remain stop being
  // edges, although they stay on the canvas.
  mixin_.removeDrawableByRef(canvas().drawables()[1]);
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  EXPECT_TRUE(mixin_.polygonEdgeIndices().empty());
  EXPECT_EQ(canvas().drawables().size(), 2u);
  expectRelationsHold("one edge removed");
}

TEST_F(MeasurementPainterMixinTest, AResizeMovesShapesPolygonsAndHistoryWithoutAStepAndTheSameSizeChangesNothing) {
  // A 4000 x 3000 photo in an 800 x 600 area, then in 400 x 300: everything halves.
  const DrawablePtr user = addUserLine({400, 300});
  mixin_.onToolPolygon();
  tap({{100, 100}, {200, 100}, {200, 200}, {101, 101}});
  tap({{500, 500}, {600, 500}});
  // A resize must not become a step the user can undo, so the number of done actions is compared
  // afterwards.
  const std::size_t steps = canvas().doneActions().size();

  mixin_.rescaleForViewSize({4000, 3000}, {800, 600}, {800, 600});
  // With the size unchanged the drawable is still the same object, not an equal copy.
  EXPECT_EQ(canvas().drawables()[0], user);

  // The photo fits both areas exactly, at 0.2 and then 0.1 of its size, so each coordinate is
  // multiplied by 0.5 without any offset.
  mixin_.rescaleForViewSize({4000, 3000}, {800, 600}, {400, 300});
  EXPECT_EQ(canvas().doneActions().size(), steps);
  EXPECT_EQ(dynamic_cast<const LineDrawable&>(*canvas().drawables()[0]).position(), (Point2D{200, 150}));
  ASSERT_EQ(mixin_.completedPolygons().size(), 1u);
  EXPECT_EQ(mixin_.completedPolygons()[0], (std::vector<Point2D>{{50, 50}, {100, 50}, {100, 100}}));
  EXPECT_EQ(mixin_.polygonPoints(), (std::vector<Point2D>{{250, 250}, {300, 250}}));
  expectRelationsHold("resized");

  // Undo goes on at the new size: the polygon in progress steps back, then the closing edge goes.
  mixin_.undoLastAnnotation();
  // The first undo took the only edge in progress and left one vertex. This one ends the polygon,
  // and the third takes the closing edge of the finished one.
  mixin_.undoLastAnnotation();
  mixin_.undoLastAnnotation();
  EXPECT_TRUE(mixin_.completedPolygons().empty());
  mixin_.redoAnnotation();
  ASSERT_EQ(mixin_.completedPolygons().size(), 1u);
  // The closing edge had its middle at (150,150) before the resize and has to come back from the
  // history at half of that.
  EXPECT_EQ(dynamic_cast<const LineDrawable&>(*canvas().drawables()[3]).position(), (Point2D{75, 75}));
  expectRelationsHold("undone and redone after the resize");
}

TEST(MeasurementColorNameTest, PaletteColoursHaveTheirNamesAndAnyOtherValueIsColor) {
  EXPECT_EQ(measurementColorName(Color{0xFFF44336}), "Red");
  EXPECT_EQ(measurementColorName(Color{0xFF009688}), "Teal");
  EXPECT_EQ(measurementColorName(Color::fromArgb(0xFF, 0x21, 0x96, 0xF3)), "Blue");
  // The same red with a different alpha has no name: all four channels must match the palette.
  EXPECT_EQ(measurementColorName(Color{0x80F44336}), "Color");
  EXPECT_EQ(measurementColorName(Color{0xFF123456}), "Color");
}

}  // namespace
}  // namespace tessarel::measurement_painter_mixin_test
