// The canvas view in a real window, driven through GDK: what reaches the host, the controller scope, object taps and
// drags, and the selected object's frame, handles and cursors, with screenshots of them.

#include "canvas/src/views/painter_canvas.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/views/free_style_widget.h"
#include "canvas/src/views/object_control_box.h"
#include "canvas/src/views/object_widget.h"
#include "shared/src/theme/app_theme.h"
#include "tests/canvas/src/views/canvas_test_window.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

constexpr Point2D kCentre{200, 150};

class PainterCanvasTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(PainterCanvasTest, AFinishedStrokeOrShapeReachesOnDrawableCreatedOnceAtItsEnd) {
  CanvasTestWindow w(freeStyle(FreeStyleMode::draw));
  w.press({50, 50});
  w.moveTo({80, 60});
  EXPECT_TRUE(w.created.empty()) << "not at the start";
  w.moveTo({120, 70});
  w.release({120, 70});
  ASSERT_EQ(w.created.size(), 1u);
  EXPECT_EQ(w.created[0], w.controller.drawables().back());

  w.controller.setShapeFactory(std::make_shared<const LineFactory>());
  w.drag({200, 200}, {300, 220});
  ASSERT_EQ(w.created.size(), 2u);
  EXPECT_TRUE(dynamic_cast<const LineDrawable*>(w.created[1].get()));
  EXPECT_TRUE(w.deleted.empty());
  EXPECT_TRUE(w.edited.empty());
}

TEST_F(PainterCanvasTest, SelectionReselectionAndSettingsNotificationsStopAtThePageListener) {
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  EXPECT_TRUE(w.canvas->onNotification(SelectedObjectDrawableUpdatedNotification(nullptr)));
  EXPECT_TRUE(w.canvas->onNotification(ObjectDrawableReselectedNotification(nullptr)));
  EXPECT_TRUE(w.canvas->onNotification(SettingsUpdatedNotification()));
  // And as the layers send them: a select, a reselect of a rectangle, a background tap.
  w.tap(kCentre);
  w.tap(kCentre);
  w.tap({10, 10});
  EXPECT_TRUE(w.created.empty());
  EXPECT_TRUE(w.deleted.empty());
  EXPECT_TRUE(w.edited.empty());
}

TEST_F(PainterCanvasTest, ARebuildWithTheSameControllerTellsNobodyAndWithAnotherEveryLayerReadsIt) {
  PainterController other(PainterControllerValue(
      std::make_shared<const PainterSettings>(freeStyle(FreeStyleMode::draw)), {rectangleAt({300, 200})}));
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  int told = 0;
  PainterControllerScope& scope = PainterControllerWidget::of(w.surface());
  platform::Subscription dependant = scope.addDependant([&told] { ++told; });
  w.canvas->setController(w.controller);
  EXPECT_EQ(told, 0);

  w.canvas->setController(other);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(&PainterController::of(WidgetControllerContext(w.surface())), &other);
  EXPECT_EQ(other.canvasSurfaceKey().currentSurface() != nullptr, true);
  EXPECT_EQ(w.controller.canvasSurfaceKey().currentSurface(), nullptr);
  // The free-style layer draws into the new controller, the object layer hit-tests its objects.
  w.drag({20, 20}, {60, 40});
  EXPECT_EQ(other.drawables().size(), 2u);
  EXPECT_EQ(w.controller.drawables().size(), 1u);
  PainterSettings still = other.settings();
  still.freeStyleSettings.mode = FreeStyleMode::none;
  other.setSettings(still);
  w.tap({300, 200});
  EXPECT_EQ(other.selectedObjectDrawable(), other.drawables()[0]);
  other.setShapeFactory(std::make_shared<const LineFactory>());
  w.drag({20, 250}, {120, 250});
  EXPECT_EQ(other.drawables().size(), 3u);
  dependant.cancel();
  w.canvas->setController(w.controller);
}

TEST_F(PainterCanvasTest, TheControllerIsFoundInsideACanvasAndAskingOutsideOneFails) {
  CanvasTestWindow w;
  EXPECT_EQ(&PainterController::of(WidgetControllerContext(w.surface())), &w.controller);
  Gtk::Label outside("outside");
  EXPECT_THROW((void)PainterController::of(WidgetControllerContext(outside)), std::logic_error);
  EXPECT_THROW((void)PainterControllerWidget::of(outside), std::logic_error);
}

TEST_F(PainterCanvasTest, ATapSelectsAnObjectASecondReselectsItAndTheBackgroundClearsIt) {
  const auto rectangle = rectangleAt(kCentre);
  CanvasTestWindow w({}, {rectangle});
  w.tap(kCentre);
  EXPECT_EQ(w.controller.selectedObjectDrawable(), rectangle);
  w.tap({kCentre.x + 60, kCentre.y});  // within the margin of the box
  EXPECT_EQ(w.controller.selectedObjectDrawable(), rectangle);
  w.tap({20, 20});
  EXPECT_EQ(w.controller.selectedObjectDrawable(), nullptr);
  EXPECT_EQ(w.controller.doneActions().size(), 0u) << "taps record no step";
}

TEST_F(PainterCanvasTest, DraggingAnUnselectedObjectSelectsItAndTheWholeMoveIsOneUndoStep) {
  const auto rectangle = rectangleAt({120, 100});
  CanvasTestWindow w({}, {rectangle});
  w.press({120, 100});
  w.moveTo({125, 104});
  EXPECT_EQ(w.controller.selectedObjectDrawable(), w.controller.drawables()[0]) << "selected at the start";
  for (int i = 1; i <= 5; ++i) w.moveTo({125 + i * 10.0, 104 + i * 6.0});
  w.release({175, 134});
  const auto* moved = dynamic_cast<const ObjectDrawable*>(w.controller.drawables()[0].get());
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->position(), (Point2D{175, 134}));
  EXPECT_TRUE(moved->assists().empty());
  EXPECT_EQ(w.controller.doneActions().size(), 1u);
  w.controller.undo();
  EXPECT_EQ(w.controller.drawables()[0], rectangle);
}

TEST_F(PainterCanvasTest, WhileFreeStyleIsOnObjectsShowNoFrameAndTakeNoTapOrDrag) {
  const auto rectangle = rectangleAt(kCentre);
  CanvasTestWindow w({}, {rectangle});
  w.controller.selectObjectDrawable(rectangle);
  w.controller.setSettings(freeStyle(FreeStyleMode::draw));
  pumpEvents();
  const auto image = w.render();
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(image, 144, 150) >> 24, 0u) << "no frame at the box's left edge";
  EXPECT_EQ(w.canvas->cursorName(), "");
  w.drag(kCentre, {kCentre.x + 40, kCentre.y});
  EXPECT_EQ(w.controller.drawables()[0], rectangle) << "not moved";
  EXPECT_EQ(w.controller.drawables().size(), 2u) << "a stroke instead";
}

// The canvas's pixels of one row from `x` on that are pure white, the controls' idle fill.
int whiteRun(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  int run = 0;
  while (pixelAt(image, x + run, y) == 0xFFFFFFFF) ++run;
  return run;
}

TEST_F(PainterCanvasTest, OnTheDesktopHandlesMeasureTenPixelsOnScreenAtZoomOneAndTwo) {
  const auto rectangle = rectangleAt(kCentre);
  CanvasTestWindow w({}, {rectangle});
  w.tap(kCentre);
  ASSERT_TRUE(runLoopUntil([&] { return !w.canvas->objectLayer().animating(platform::Clock::current().now()); }));
  ObjectWidget& objects = w.canvas->objectLayer();
  EXPECT_DOUBLE_EQ(objects.controlsSize(), 10);
  for (int control = 0; control < ObjectControlBox::kControlCount; ++control) {
    EXPECT_TRUE(objects.controlShown(control, *rectangle)) << control;
  }
  const LineDrawable line(kCentre, 50);
  EXPECT_TRUE(objects.controlShown(0, line) && objects.controlShown(3, line));
  EXPECT_FALSE(objects.controlShown(4, line) || objects.controlShown(7, line)) << "side controls only on boxes";

  // The rectangle measures (102, 62) with its stroke; control 3 lies at (251, 181) to (261, 191).
  w.canvas->queue_draw();
  ASSERT_TRUE(waitForPaintedFrame(*w.canvas));
  auto image = w.render();
  EXPECT_EQ(whiteRun(image, 251, 188), 10);
  EXPECT_EQ(pixelAt(image, 250, 188) == 0xFFFFFFFF, false);
  saveScreenshot(w.window, "canvas_selected_rectangle_zoom_1");

  // Zoomed by 2 about the centre, the control's canvas box (251, 181) to (256, 186) lands at (302, 212) on screen.
  w.zoomAbout(2, kCentre);
  pumpEvents();
  EXPECT_DOUBLE_EQ(objects.zoomFactor(), 2);
  EXPECT_DOUBLE_EQ(objects.controlsSize(), 5);
  ASSERT_TRUE(waitForPaintedFrame(*w.canvas));
  image = w.render();
  EXPECT_EQ(whiteRun(image, 302, 220), 10);
  saveScreenshot(w.window, "canvas_selected_rectangle_zoom_2");
}

TEST_F(PainterCanvasTest, TheFrameHasAWhiteBorderOfOneOverTheZoomOverABlackShadowOutsideIt) {
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  w.tap(kCentre);
  ASSERT_TRUE(runLoopUntil([&] { return !w.canvas->objectLayer().animating(platform::Clock::current().now()); }));
  // The frame reaches c/2 = 5 beyond the object: its right edge at 256.
  // Along y 130, clear of the controls.
  auto image = w.render();
  EXPECT_EQ(pixelAt(image, 255, 130), 0xFFFFFFFFu) << "the border, inside the edge";
  EXPECT_EQ(pixelAt(image, 253, 130) >> 24, 0u) << "no shadow inside the frame";
  const std::uint32_t shadow = pixelAt(image, 257, 130);
  EXPECT_GT(shadow >> 24, 0u) << "a shadow outside";
  EXPECT_EQ(shadow & 0xFFFFFF, 0u) << "black";
  EXPECT_GT(shadow >> 24, pixelAt(image, 259, 130) >> 24) << "blurred";

  w.zoomAbout(2, kCentre);
  pumpEvents();
  image = w.render();
  // At zoom 2 the right edge (253.5 in the canvas) lands at 307, y 130 at 110, and the border stays one pixel wide.
  EXPECT_EQ(pixelAt(image, 306, 110), 0xFFFFFFFFu);
  EXPECT_NE(pixelAt(image, 305, 110), 0xFFFFFFFFu);
  EXPECT_GT(pixelAt(image, 308, 110) >> 24, 0u);
}

TEST_F(PainterCanvasTest, APressedControlTakesTheSchemesSecondaryColourBlueOnTheDefaultLightThemeOver100ms) {
  platform::VirtualClock clock;
  platform::ScopedClock installed(clock);
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  w.tap(kCentre);
  ObjectWidget& objects = w.canvas->objectLayer();
  w.press({256, 186});
  w.moveTo({262, 190});
  ASSERT_TRUE(objects.pressed(3));
  EXPECT_EQ(objects.controlColor(3, clock.now()), kWhite);
  clock.advance(std::chrono::milliseconds(50));
  const Color halfway = objects.controlColor(3, clock.now());
  EXPECT_NE(halfway, kWhite);
  EXPECT_NE(halfway, Color{0xFF2196F3});
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(objects.controlColor(3, clock.now()), Color{0xFF2196F3});
  // The drag has scaled the rectangle: the control now lies about (261, 187) to (271, 197).
  EXPECT_EQ(pixelAt(w.render(), 266, 192), 0xFF2196F3u);
  w.release({262, 190});
  EXPECT_FALSE(objects.pressed(3));

  const ThemeData dark = AppTheme::build(std::nullopt, Brightness::dark, kDefaultAppStyle, 1.0);
  EXPECT_EQ(ObjectControlBox::pressedColor(dark), dark.colorScheme.secondary);
  const ThemeData accent = AppTheme::build(Color{0xFF7C3AED}, Brightness::light, kDefaultAppStyle, 1.0);
  EXPECT_EQ(ObjectControlBox::pressedColor(accent), accent.colorScheme.secondary);
  EXPECT_EQ(ObjectControlBox::pressedColor(AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0)),
            Color{0xFF2196F3});
}

TEST_F(PainterCanvasTest, TheFrameFadesIn100msOutOnDeselectionAndNotAtAllWhenTheControllerRemovesItsObject) {
  platform::VirtualClock clock;
  platform::ScopedClock installed(clock);
  const auto first = rectangleAt({100, 60}, {60, 40});
  CanvasTestWindow w({}, {first, rectangleAt(kCentre)});
  ObjectWidget& objects = w.canvas->objectLayer();
  // The frame of the object at the centre: its right border at x 255, clear of the controls at y 130.
  const auto border = [&w] { return pixelAt(w.render(), 255, 130) >> 24; };
  w.tap(kCentre);
  EXPECT_DOUBLE_EQ(objects.frameOpacity(1, clock.now()), 0);
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_DOUBLE_EQ(objects.frameOpacity(1, clock.now()), 0.5);
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_DOUBLE_EQ(objects.frameOpacity(1, clock.now()), 1);
  EXPECT_EQ(border(), 255u);

  // A background tap fades it out: half of it still shows after 50 ms.
  w.tap({20, 280});
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_NEAR(static_cast<double>(border()), 128, 20);
  clock.advance(std::chrono::milliseconds(60));
  EXPECT_EQ(border(), 0u);

  // The first object selected, then removed by the controller: the centre object takes its place in the list, and
  // the frame that would fade out around it goes at once instead.
  w.tap({100, 60});
  clock.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(w.controller.selectedObjectDrawable(), first);
  w.controller.removeDrawable(first);
  pumpEvents();
  EXPECT_EQ(border(), 0u);
  EXPECT_FALSE(objects.animating(clock.now()));
}

TEST_F(PainterCanvasTest, CursorsShowWhatAPointerWouldDrag) {
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  w.moveTo({20, 20});
  EXPECT_EQ(w.canvas->cursorName(), "");
  w.moveTo(kCentre);
  EXPECT_EQ(w.canvas->cursorName(), "all-scroll");
  w.tap(kCentre);
  // The controls' centres: the box's top-left (124, 94) plus each placement, plus half a control.
  const struct {
    Point2D at;
    const char* cursor;
  } cases[] = {{{144, 114}, "nw-resize"}, {{144, 186}, "sw-resize"}, {{256, 114}, "grab"},
               {{256, 186}, "se-resize"}, {{200, 114}, "n-resize"},  {{200, 186}, "s-resize"},
               {{144, 150}, "w-resize"},  {{256, 150}, "e-resize"}};
  for (const auto& c : cases) {
    w.moveTo(c.at);
    EXPECT_EQ(w.canvas->cursorName(), c.cursor) << c.cursor;
  }
  ASSERT_TRUE(w.surface().get_window()->get_cursor());
  w.press({256, 114});
  w.moveTo({262, 118});
  EXPECT_EQ(w.canvas->cursorName(), "grabbing") << "while the rotation runs";
  w.release({262, 118});
  w.moveTo({256, 114});
}

TEST_F(PainterCanvasTest, TheRotationControlTurnsTheObjectByMouseAndSnapsToARightAngle) {
  CanvasTestWindow w({}, {rectangleAt(kCentre)});
  w.tap(kCentre);
  // A quarter turn of the top-right corner about the centre: along (31, 51) from it, in the control's coordinates
  // (−4.5, 107.5), on screen (246.5, 216.5).
  w.press({256, 114});
  w.moveTo({252, 160});
  w.moveTo({246.5, 216.8});
  const auto* turned = dynamic_cast<const ObjectDrawable*>(w.controller.drawables()[0].get());
  ASSERT_TRUE(turned);
  EXPECT_NEAR(turned->rotationAngle(), std::numbers::pi / 2, 1e-12);
  w.release({246.5, 216.8});
  turned = dynamic_cast<const ObjectDrawable*>(w.controller.drawables()[0].get());
  EXPECT_TRUE(turned->assists().empty());
  EXPECT_EQ(w.controller.doneActions().size(), 1u);
}

TEST_F(PainterCanvasTest, ATurnedTextShowsTurnedWithItsFrame) {
  const auto text = textAt(kCentre, "Kitchen 4.2 m", 0.4);
  CanvasTestWindow w({}, {rectangleAt({90, 70}, {80, 50}), text});
  w.tap(kCentre);
  ASSERT_TRUE(runLoopUntil([&] { return !w.canvas->objectLayer().animating(platform::Clock::current().now()); }));
  EXPECT_EQ(w.controller.selectedObjectDrawable(), text);
  saveScreenshot(w.window, "canvas_rotated_text");
}

}  // namespace
}  // namespace tessarel::test
