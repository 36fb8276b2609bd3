// The object layer's rules through its handlers, without a window: selection by taps, moves, snapping, the control
// handles' drags and the undo step of each gesture. Two-pointer gestures come only from touch screens, so their paths
// are driven here through the handlers; the window tests drive the mouse paths through GDK.

#include "canvas/src/views/object_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/controllers/painter_controller_scope.h"

namespace tessarel {
namespace {

// Calls the object layer's gesture handlers directly with hand-made pointer data and reads the
// outcome from the controller, the recorded notifications and a haptic counter. A gesture runs
// start, updates, end, and update values are measured from its start, not from the update before.
// Drawables are held as pointers to const, so a change puts a new object in the controller's list
// and the tests fetch the entry afresh for the next call. The canvas is a fixed 400 by 300
// surface, which puts its centre lines at x = 200 and y = 150.
constexpr double kPi = std::numbers::pi;

// Reaches the layer through the controller's surface key, so no widget has to be laid out; the
// zero origin leaves positions unshifted.
class FixedSurface final : public CanvasSurface {
 public:
  Size2D surfaceSize() const override { return {400, 300}; }
  Point2D surfaceOrigin() const override { return {}; }
};

// Hands the layer its controller scope directly. It keeps only a reference, so the scope must
// outlive it.
class ScopeContext final : public PainterControllerContext {
 public:
  explicit ScopeContext(PainterControllerScope& scope) : scope_(scope) {}
  PainterControllerScope* findControllerScope() const override { return &scope_; }

 private:
  PainterControllerScope& scope_;
};

// The stroke of 2 adds to an object's measured size: a 100 by 60 rectangle counts as 102 by 62 in
// hits and in control drags.
const Paint kPaint{.color = Color{0xFF2563EB}, .strokeWidth = 2, .style = PaintStyle::stroke};

class ObjectWidgetTest : public testing::Test {
 protected:
  ObjectWidgetTest() { controller_.canvasSurfaceKey().attach(surface_); }
  // Detached in the destructor body, while both the surface and the controller still exist; the
  // members are destroyed only afterwards.
  ~ObjectWidgetTest() override { controller_.canvasSurfaceKey().detach(surface_); }

  // Goes through the controller and so records an undo step, which tests must allow for. The
  // pointer is returned so that a test can compare identities later, for example after an undo.
  std::shared_ptr<const ObjectDrawable> add(std::shared_ptr<const ObjectDrawable> drawable) {
    controller_.addDrawables({drawable});
    return drawable;
  }
  // The index must exist, as the result is dereferenced unchecked. Fetch a new entry after a
  // change: an older one still holds the drawable as it was.
  ObjectEntry entry(std::size_t index = 0) { return *layer_.entryAt(index); }
  std::shared_ptr<const ObjectDrawable> current(std::size_t index = 0) { return entry(index).drawable; }

  // A one-pointer move of an unturned object whose focal point goes from (0, 0) to `by` in its box.
  void startMove(std::size_t index = 0) { layer_.onDrawableScaleStart(entry(index), {.focalPoint = {0, 0}}); }
  // The offset, rotation and scale are totals since the start, so a second call replaces the first
  // instead of adding to it.
  void moveBy(Point2D by, std::size_t index = 0, int pointers = 1, double rotation = 0, double scale = 1) {
    layer_.onDrawableScaleUpdate(entry(index),
                                 {.focalPoint = by, .scale = scale, .rotation = rotation, .pointerCount = pointers});
  }

  void record(const PainterCanvasNotification& notification) {
    if (const auto* updated = dynamic_cast<const SelectedObjectDrawableUpdatedNotification*>(&notification)) {
      notes_.push_back({"updated", updated->drawable()});
    } else if (const auto* reselected = dynamic_cast<const ObjectDrawableReselectedNotification*>(&notification)) {
      notes_.push_back({"reselected", reselected->drawable()});
    } else {
      // Kept rather than dropped, so an unexpected notification upsets the counts a test checks.
      notes_.push_back({"other", nullptr});
    }
  }

  struct Note {
    std::string kind;
    std::shared_ptr<const ObjectDrawable> drawable;
  };

  // The order of these members matters: the scope refers to the controller, the context to the
  // scope, and the layer's callbacks write to notes_ and haptics_. The layer is declared last, so
  // it is built after all of them and destroyed first.
  PainterController controller_{PainterControllerValue(std::make_shared<const PainterSettings>())};
  PainterControllerScope scope_{controller_};
  ScopeContext context_{scope_};
  FixedSurface surface_;
  std::vector<Note> notes_;
  int haptics_ = 0;
  ObjectWidget layer_{CanvasLayerHost{&context_, [this](const PainterCanvasNotification& n) { record(n); }, [] {}},
                      [this](HapticFeedbackSettings) { ++haptics_; }};
};

TEST_F(ObjectWidgetTest, ATapSelectsAnObjectASecondTapReselectsItAndTheBackgroundClearsIt) {
  const auto rectangle = add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{100, 100}, Size2D{40, 20}));
  layer_.tapDrawable(rectangle);
  ASSERT_EQ(notes_.size(), 1u);
  EXPECT_EQ(notes_[0].kind, "updated");
  EXPECT_EQ(notes_[0].drawable, rectangle);
  EXPECT_EQ(controller_.selectedObjectDrawable(), rectangle);

  layer_.tapDrawable(rectangle);
  ASSERT_EQ(notes_.size(), 2u);
  EXPECT_EQ(notes_[1].kind, "reselected");
  EXPECT_EQ(controller_.selectedObjectDrawable(), rectangle) << "kept";

  layer_.onBackgroundTapped();
  ASSERT_EQ(notes_.size(), 3u);
  EXPECT_EQ(notes_[2].kind, "updated");
  EXPECT_EQ(notes_[2].drawable, nullptr);
  EXPECT_EQ(controller_.selectedObjectDrawable(), nullptr);
  // The one step comes from add().
  EXPECT_TRUE(controller_.doneActions().size() == 1u) << "taps record no step";
}

TEST_F(ObjectWidgetTest, APinchIsOneUndoStepAndUndoRestoresPositionScaleAndAngle) {
  const auto rectangle = add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{80, 60}, Size2D{40, 20}, 0.3));
  const std::size_t before = controller_.doneActions().size();
  layer_.onDrawableScaleStart(entry(), {.focalPoint = {10, 10}, .pointerCount = 2});
  EXPECT_EQ(controller_.selectedObjectDrawable(), current()) << "selected at the start";
  moveBy({20, 15}, 0, 2, 0.5, 1.5);
  // The second update wins: scale 2, not 1.5 * 2, and angle 0.3 + 0.7 = 1.0. The first update
  // reached 0.8, within pi/80 of pi/4, where an angle snaps; 1.0 is 0.215 from pi/4, beyond the
  // pi/16 (0.196) that would hold it, so the angle is free again.
  moveBy({30, 25}, 0, 2, 0.7, 2);
  layer_.onDrawableScaleEnd(entry());
  EXPECT_EQ(controller_.doneActions().size(), before + 1);
  EXPECT_DOUBLE_EQ(current()->scale(), 2);
  EXPECT_NEAR(current()->rotationAngle(), 1.0, 1e-12);
  EXPECT_NE(current()->position(), rectangle->position());
  controller_.undo();
  EXPECT_EQ(current(), rectangle) << "position, scale and angle as they were";
}

TEST_F(ObjectWidgetTest, ACentrePassingWithinOnePixelOfACentreLineSnapsAndStaysUntilTenAway) {
  // The canvas centre is (200, 150); the object starts at (150, 100).
  add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{150, 100}, Size2D{40, 20}));
  startMove();
  // Before snapping the centre is (150 + by.x, 100 + by.y). At 49.5 it is 199.5 and snaps to 200;
  // the pointer's offset still counts in full, so at 60.5 the object jumps to 210.5. Catching a
  // line gives a haptic, while staying on it or leaving it gives none. Each axis is judged by
  // itself: the last step holds y and catches only x, for the fourth haptic.
  const struct {
    const char* step;
    Point2D by;
    Point2D expected;
    int haptics;
  } steps[] = {
      // The unturned object joins the rotation set at the first update, with a haptic of its own.
      {"1 px away is not within", {49, 0}, {199, 100}, 1},
      {"0.5 px away snaps x", {49.5, 0}, {200, 100}, 2},
      {"9 px away stays", {59, 0}, {200, 100}, 2},
      {"10 px away stays", {60, 0}, {200, 100}, 2},
      {"10.5 px away lets go", {60.5, 0}, {210.5, 100}, 2},
      {"y within 1 px snaps too", {60.5, 49.2}, {210.5, 150}, 3},
      {"back near the vertical line snaps both", {50.2, 49.2}, {200, 150}, 4},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    moveBy(step.by);
    EXPECT_DOUBLE_EQ(current()->position().x, step.expected.x);
    EXPECT_DOUBLE_EQ(current()->position().y, step.expected.y);
    EXPECT_EQ(haptics_, step.haptics);
  }
  EXPECT_EQ(current()->assists(),
            (ObjectDrawableAssists{ObjectDrawableAssist::horizontal, ObjectDrawableAssist::vertical}));
  layer_.onDrawableScaleEnd(entry());
  EXPECT_TRUE(current()->assists().empty()) << "no guides after the gesture";
  // The layer keeps index sets beside the drawable's own assists, and both must be empty once the
  // gesture ends.
  for (const auto& [assist, indices] : layer_.assistedIndices()) EXPECT_TRUE(indices.empty()) << toString(assist);
}

TEST_F(ObjectWidgetTest, WithOnePointerTheAngleNeverSnapsYetAnUnturnedObjectJoinsTheRotationSetWithOneHaptic) {
  // 0.02 is within pi/80 (0.039), so two pointers would snap it to 0; one must leave it alone.
  for (const double angle : {0.0, 0.02}) {
    SCOPED_TRACE(angle);
    controller_.clearDrawables();
    haptics_ = 0;
    add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{40, 20}, angle));
    startMove();
    moveBy({5, 5});
    // Index 0 joins the layer's set, yet the drawable's own assists must not name the rotation, as
    // checked below.
    EXPECT_TRUE(layer_.assistedIndices().at(ObjectDrawableAssist::rotation).contains(0));
    EXPECT_EQ(haptics_, 1) << "at the first update";
    EXPECT_DOUBLE_EQ(current()->rotationAngle(), angle) << "not snapped";
    EXPECT_FALSE(current()->assists().contains(ObjectDrawableAssist::rotation));
    moveBy({8, 9});
    EXPECT_EQ(haptics_, 1);
    layer_.onDrawableScaleEnd(entry());
  }
}

TEST_F(ObjectWidgetTest, WithTwoPointersAnAngleSnapsWithinPiOver80HoldsWithinPiOver16AndTwoPiIsStoredAsZero) {
  add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{40, 20}));
  layer_.onDrawableScaleStart(entry(), {.focalPoint = {0, 0}, .pointerCount = 2});
  // The object starts unturned, so the rotation is the angle itself. pi/80 is about 0.039 and
  // pi/16 about 0.196: 0.03 off pi/4 catches, 0.15 is still held and 0.25 lets go. 0.1 past pi/2
  // lies between the limits and doesn't catch, because that angle was not held before. The last
  // angle, -1.871, becomes 4.412 by adding 2 pi.
  const struct {
    const char* step;
    double rotation;
    double expected;
    bool snapped;
  } steps[] = {
      {"far from every assist angle", 0.5, 0.5, false},
      {"within pi/80 of pi/4", kPi / 4 - 0.03, kPi / 4, true},
      {"held within pi/16", kPi / 4 - 0.15, kPi / 4, true},
      {"let go beyond pi/16", kPi / 4 - 0.25, kPi / 4 - 0.25, false},
      {"between pi/80 and pi/16 does not engage", kPi / 2 + 0.1, kPi / 2 + 0.1, false},
      {"just below a full turn snaps to 2 pi, stored as 0", 2 * kPi - 0.01, 0, true},
      {"a negative angle is brought into [0, 2 pi)", -kPi / 2 - 0.3, 1.5 * kPi - 0.3, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    moveBy({0, 0}, 0, 2, step.rotation);
    EXPECT_NEAR(current()->rotationAngle(), step.expected, 1e-12);
    EXPECT_EQ(current()->assists().contains(ObjectDrawableAssist::rotation), step.snapped);
  }
  layer_.onDrawableScaleEnd(entry());
  EXPECT_TRUE(current()->assists().empty());
}

TEST_F(ObjectWidgetTest, TheRotationControlTurnsWithTwoPointersAndSnapsToARightAngle) {
  add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{100, 60}));
  // The object measures (102, 62) with its stroke: its top-right corner, turned a quarter clockwise about the
  // centre, lies along (31, 51) from it, which is (lx + 51, ly − 31) in the control's coordinates.
  layer_.onRotationControlPanStart(entry());
  EXPECT_TRUE(layer_.pressed(2));
  // Seen from the centre this is (46.5, 76.52), one and a half times the reach to the turned
  // corner and 0.02 off in y. The greater distance must not affect the angle, and the slight
  // error, about 0.0001 rad, is removed by the snap.
  layer_.onRotationControlPanUpdate(entry(), {31 * 1.5 - 51, 51 * 1.5 + 31 + 0.02});
  EXPECT_NEAR(current()->rotationAngle(), kPi / 2, 1e-12);
  EXPECT_TRUE(current()->assists().contains(ObjectDrawableAssist::rotation));
  layer_.onRotationControlPanEnd(entry());
  EXPECT_FALSE(layer_.pressed(2));
  EXPECT_TRUE(current()->assists().empty());
}

TEST_F(ObjectWidgetTest, AScaleControlScalesByThePointersReachAndOnWidthZeroUsesTwiceTheCoordinate) {
  // With the stroke the half width is 51, so the scale is (51 + lx) / 51: 51 gives 2, and -80
  // gives a negative value that is raised to 0.001. Control 0 is mirrored, so -51 counts as
  // outward and gives 2 as well. A width of 0 can't be divided by, so twice the coordinate is
  // used: 0.25 gives 0.5.
  const struct {
    const char* name;
    std::shared_ptr<const ObjectDrawable> drawable;
    int control;
    double lx;
    double scale;
  } cases[] = {
      {"bottom-right at twice the half width",
       std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{100, 60}), 3, 51, 2},
      {"top-left, mirrored", std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{100, 60}), 0,
       -51, 2},
      {"width 0: 2 x", std::make_shared<const LineDrawable>(Point2D{60, 40}, 0, kPaint.copyWith(0.0)), 3, 0.25, 0.5},
      {"width 0, left of the object: never below 0.001",
       std::make_shared<const LineDrawable>(Point2D{60, 40}, 0, kPaint.copyWith(0.0)), 3, -1, 0.001},
      {"past the centre: never below 0.001",
       std::make_shared<const RectangleDrawable>(kPaint, Point2D{60, 40}, Size2D{100, 60}), 3, -80, 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controller_.clearDrawables();
    add(c.drawable);
    layer_.onScaleControlPanStart(c.control, entry());
    // The y of 3 must have no effect on the scale or the angle.
    layer_.onScaleControlPanUpdate(c.control, entry(), {c.lx, 3});
    EXPECT_NEAR(current()->scale(), c.scale, 1e-12);
    EXPECT_DOUBLE_EQ(current()->rotationAngle(), 0) << "a scale drag never turns";
    layer_.onScaleControlPanEnd(c.control, entry());
  }
}

TEST_F(ObjectWidgetTest, ASideControlDraggedPastTheOppositeEdgeGivesLengthZeroAndKeepsTheOtherSide) {
  // The oval spans 150 to 250 across and 120 to 180 down. The length changes by the drag and stops
  // at 0, while the centre moves by half of the full drag: 40 down on the bottom gives a height of
  // 60 + 40 = 100 and y = 170, and 100 up gives height 0 and y = 150 - 50 = 100. These sizes leave
  // out the stroke.
  const struct {
    int control;
    Point2D local;
    Size2D size;
    Point2D position;
  } cases[] = {
      {5, {0, 40}, {100, 100}, {200, 170}},   // bottom, down: taller, the top edge stays
      {4, {0, -40}, {100, 100}, {200, 130}},  // top, up (mirrored): taller, the bottom edge stays
      {5, {0, -100}, {100, 0}, {200, 100}},   // bottom, up past the top
      {4, {0, 100}, {100, 0}, {200, 200}},    // top, down past the bottom
      {7, {-150, 0}, {0, 60}, {125, 150}},    // right, left past the left edge
      {6, {30, 0}, {70, 60}, {215, 150}},     // left, inwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    controller_.clearDrawables();
    add(std::make_shared<const OvalDrawable>(kPaint, Point2D{200, 150}, Size2D{100, 60}));
    layer_.onResizeControlPanStart(c.control, entry());
    layer_.onResizeControlPanUpdate(c.control, entry(), c.local);
    // Points into an object kept alive by the controller's list, so it is read before the end
    // handler gets a chance to replace that entry.
    const auto* oval = dynamic_cast<const OvalDrawable*>(current().get());
    ASSERT_TRUE(oval);
    EXPECT_EQ(oval->size(), c.size);
    EXPECT_EQ(oval->position(), c.position);
    layer_.onResizeControlPanEnd(c.control, entry());
  }
}

TEST_F(ObjectWidgetTest, ResizingALineOrADragWithoutAStartIsIgnored) {
  const auto line = add(std::make_shared<const LineDrawable>(Point2D{60, 40}, 50, kPaint));
  layer_.onResizeControlPanStart(5, entry());
  // Taken after the start, so that the comparison below judges the update alone.
  const auto started = current();
  layer_.onResizeControlPanUpdate(5, entry(), {0, 30});
  EXPECT_EQ(current(), started);
  layer_.onResizeControlPanEnd(5, entry());

  const std::size_t steps = controller_.doneActions().size();
  // No start came before these two updates, so there is no gesture to continue and no step may be
  // recorded.
  layer_.onDrawableScaleUpdate(entry(), {.focalPoint = {10, 10}});
  layer_.onScaleControlPanUpdate(3, entry(), {10, 10});
  EXPECT_EQ(controller_.doneActions().size(), steps);
}

TEST_F(ObjectWidgetTest, WhileFreeStyleIsOnObjectsTakeNoPointer) {
  add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{200, 150}, Size2D{100, 60}));
  EXPECT_TRUE(layer_.hitTest({200, 150}));
  for (const FreeStyleMode mode : {FreeStyleMode::draw, FreeStyleMode::erase}) {
    PainterSettings settings = controller_.settings();
    settings.freeStyleSettings.mode = mode;
    controller_.setSettings(settings);
    EXPECT_FALSE(layer_.active());
    // An empty result differs from the background hit that a miss on an active layer gives: here
    // the layer declines the pointer altogether.
    EXPECT_FALSE(layer_.hitTest({200, 150})) << toString(mode);
  }
}

TEST_F(ObjectWidgetTest, HitsFindTheTopmostObjectAndTheControlsOfTheSelectedOne) {
  const auto below = add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{200, 150}, Size2D{100, 60}));
  const auto above = add(std::make_shared<const RectangleDrawable>(kPaint, Point2D{230, 150}, Size2D{100, 60}));
  // With their strokes the two cover x from 149 to 251 and from 179 to 281, so 215 lies in both
  // and the one added later wins.
  const auto hit = layer_.hitTest({215, 150});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->kind, ObjectWidget::Hit::Kind::body);
  EXPECT_EQ(hit->index, 1u);
  EXPECT_EQ(layer_.hitTest({10, 10})->kind, ObjectWidget::Hit::Kind::background);

  controller_.selectObjectDrawable(above);
  // Control 3 of `above` spans (281, 181) to (291, 191): the box's top-left (154, 94) plus (w + P, h + P).
  const auto control = layer_.hitTest({286, 186});
  ASSERT_TRUE(control);
  EXPECT_EQ(control->kind, ObjectWidget::Hit::Kind::control);
  EXPECT_EQ(control->control, 3);
  EXPECT_EQ(layer_.cursorFor(control), "se-resize");
  EXPECT_EQ(layer_.cursorFor(hit), "all-scroll");
  EXPECT_EQ(layer_.cursorFor(layer_.hitTest({10, 10})), "");
  (void)below;
}

TEST(ObjectControlBoxTest, EachControlHasItsCursorShapeAndDrag) {
  // Indexed by control number: 0, 1 and 3 are the corners that scale, 2 turns the object, and 4 to
  // 7 are the top, bottom, left and right sides.
  const std::vector<std::string> cursors{"nw-resize", "sw-resize", "grab",     "se-resize",
                                         "n-resize",  "s-resize",  "w-resize", "e-resize"};
  for (int control = 0; control < ObjectControlBox::kControlCount; ++control) {
    SCOPED_TRACE(control);
    EXPECT_EQ(ObjectControlBox::spec(control).cursor, cursors[control]);
    EXPECT_EQ(ObjectControlBox::spec(control).shape == ObjectControlBox::Shape::circle, control == 2);
    // The mirrored controls sit on the left or the top, where dragging outward gives a negative
    // coordinate on the axis they measure.
    EXPECT_EQ(ObjectControlBox::spec(control).mirrored, control == 0 || control == 1 || control == 4 || control == 6);
  }
}

}  // namespace
}  // namespace tessarel
