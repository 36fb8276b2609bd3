/*
 * Puts a real ImageMeasurementView in a GTK window and checks its layout, image loading, pointer
 * handling and teardown. Each test passes PNG or broken bytes to show() and runs the main loop
 * until the results it needs have arrived, because the image size is resolved off the loop. Shapes
 * reach the canvas either directly, followed by a call that tells the view's state, or as
 * synthetic pointer events dispatched through GTK. The outcome is read back from the state, the
 * child widgets, the toasts and the log buffer.
 */
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/measurement_color_menu_button.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_entries_bar.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/views/painter_canvas.h"
#include "tests/app/screens/assessments/widgets/measurement_views/measurement_links_window_test_fixture.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A roof-coloured photo with a ridge line across it, as PNG bytes.
std::shared_ptr<const Bytes> photoBytes(int width, int height) {
  Glib::RefPtr<Gdk::Pixbuf> pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, width, height);
  pixbuf->fill(0x8A6F5AFF);
  // The sub-pixbuf shares its parent's pixels, so filling it paints the band into the photo
  // itself. For a height of 300 the band covers rows 146 to 153; the height must be at least 8 for
  // it to fit.
  Gdk::Pixbuf::create_subpixbuf(pixbuf, 0, height / 2 - 4, width, 8)->fill(0x4B3A2EFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  pixbuf->save_to_buffer(buffer, size, "png");
  // save_to_buffer() allocates with GLib, so the bytes are copied into the vector and the buffer
  // is given back with g_free().
  auto bytes = std::make_shared<Bytes>(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

using test::toastTexts;

// Owns the window and the view separately. The overlay between them belongs to the window, so
// overlay_ must not be used once window_ is gone.
class ImageMeasurementViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
  }
  // The view is taken out of the overlay before it is destroyed, and the window goes last. The
  // check on view_ also guards overlay_, which dangles after a first run: one test calls this by
  // hand, and gtest then calls it again.
  void TearDown() override {
    if (view_) overlay_->remove();
    view_.reset();
    window_.reset();
  }

  // Returns once the view has painted a frame, so allocations and the GDK window exist for the
  // helpers below. A second call within one test needs TearDown() first, because window_ is
  // replaced before view_ is. The frame check is an EXPECT, as gtest's fatal assertions cannot be
  // used in a function that returns a value.
  ImageMeasurementView& show(ImageMeasurementViewOptions options, int width = 1280, int height = 800) {
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay_);
    window_->set_default_size(width, height);
    view_ = std::make_unique<ImageMeasurementView>(std::move(options));
    overlay_->add(*view_);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*view_));
    test::pumpEvents();
    return *view_;
  }

  void resize(int width, int height) {
    window_->resize(width, height);
    // A GTK resize takes effect only when the loop handles it, so the new layout can be checked
    // only after the allocation has changed. Only the width is waited for.
    EXPECT_TRUE(test::runLoopUntil([&] { return view_->get_allocated_width() == width; }));
    test::pumpEvents();
  }

  // Waits for the size read to end, and then for the state to hold the size. It fits only images
  // that can be read: with broken bytes the state never gets a size and the assertion fails.
  void awaitImage() {
    test::runUntilComplete(view_->sizeResolution());
    ASSERT_TRUE(test::runLoopUntil([&] { return view_->state().imageSize().has_value(); }));
    test::pumpEvents();
  }

  PainterController& canvas() { return *view_->state().painter().painterController(); }

  // Puts a line on the canvas without any gesture. The painter is changed directly, so
  // drawableCreated() has to follow for the state to list the line as an entry.
  void addLine(Point2D at, double length, double angle = 0) {
    canvas().addDrawables({std::make_shared<const LineDrawable>(
        at, length, Paint{.color = Color{0xFFEF4444}, .strokeWidth = 3, .style = PaintStyle::stroke}, angle)});
    view_->state().drawableCreated();
    test::pumpEvents();
  }

  // Builds one pointer event by hand and dispatches it to the image area, with the position in
  // that area's coordinates. Any type but a motion is filled in as an event of button 1, and the
  // state mask is used for motions alone.
  void send(GdkEventType type, Point2D at, guint state = 0) {
    GdkEvent* event = gdk_event_new(type);
    Gtk::EventBox& area = view_->imageArea();
    // gdk_event_free() drops a reference to the window, so the event needs one of its own.
    event->any.window = GDK_WINDOW(g_object_ref(area.get_window()->gobj()));
    if (type == GDK_MOTION_NOTIFY) {
      event->motion.x = at.x;
      event->motion.y = at.y;
      event->motion.state = state;
      event->motion.time = GDK_CURRENT_TIME;
    } else {
      event->button.button = 1;
      event->button.x = at.x;
      event->button.y = at.y;
      event->button.time = GDK_CURRENT_TIME;
    }
    // A new event carries no device, and GTK's gestures need one to follow the pointer.
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // Through the main loop's dispatch, as the X server's events come: a menu opened by the press reads it as the
    // current event.
    gtk_main_do_event(event);
    gdk_event_free(event);
  }

  // Moves in four equal steps, the last one at the end point itself. From (100, 100) to (300, 120)
  // the motions fall at (150, 105), (200, 110), (250, 115) and (300, 120), each with button 1
  // marked as held.
  void drag(Point2D from, Point2D to) {
    send(GDK_BUTTON_PRESS, from);
    for (int i = 1; i <= 4; ++i) {
      send(GDK_MOTION_NOTIFY, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}, GDK_BUTTON1_MASK);
    }
    send(GDK_BUTTON_RELEASE, to);
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::unique_ptr<ImageMeasurementView> view_;
};

TEST_F(ImageMeasurementViewTest, From768PixelsTheToolbarIsAboveTheImageAndBelowItTheMobileColumnShowsTheStrip) {
  show({.imageBytes = photoBytes(400, 300), .scaleDenominator = 100, .paperFormat = "A1"}, 768, 600);
  EXPECT_EQ(view_->layout(), ImageMeasurementLayout::desktop);
  ASSERT_NE(view_->toolbar(), nullptr);
  EXPECT_EQ(view_->toolbar()->get_name(), "measurement_toolbar");
  EXPECT_EQ(view_->entriesBar(), nullptr);

  // One pixel below the limit: 768 still gives the desktop layout, 767 the mobile one.
  resize(767, 600);
  EXPECT_EQ(view_->layout(), ImageMeasurementLayout::mobile);
  EXPECT_EQ(view_->toolbar()->get_name(), "measurement_toolbar_mobile");
  EXPECT_EQ(view_->entriesBar(), nullptr) << "no strip before the first measurement";
  awaitImage();
  addLine({200, 150}, 120);
  ASSERT_NE(view_->entriesBar(), nullptr);
  ASSERT_TRUE(test::waitForPaintedFrame(*view_->entriesBar()));
  EXPECT_EQ(view_->entriesBar()->get_allocated_height(), MeasurementEntriesBar::kHeight);
  int x = 0;
  int toolbarTop = 0;
  int barTop = 0;
  // Both origins are translated into the view's coordinates so that their tops can be compared; x
  // is only a required output.
  view_->toolbar()->translate_coordinates(*view_, 0, 0, x, toolbarTop);
  view_->entriesBar()->translate_coordinates(*view_, 0, 0, x, barTop);
  EXPECT_LT(barTop, toolbarTop) << "the strip sits between the image and the toolbar";
  view_->state().deleteEntry(0);
  test::pumpEvents();
  EXPECT_EQ(view_->entriesBar(), nullptr) << "the strip goes with the last measurement";
}

TEST_F(ImageMeasurementViewTest, TheImageSizeComesFromTheBytesOffTheLoopAndTheGettersWaitForIt) {
  ImageMeasurementView& view = show({.imageBytes = photoBytes(1600, 1200), .scaleDenominator = 100});
  EXPECT_FALSE(view.getAnnotationsForChat());
  awaitImage();
  EXPECT_EQ(view.state().imageSize(), (Size2D{1600, 1200}));
  // The drawables have a value as soon as the size is known, even with an empty canvas, while the
  // chat annotations also need something drawn.
  ASSERT_TRUE(view.getCurrentDrawables());
  EXPECT_FALSE(view.getAnnotationsForChat()) << "nothing drawn";
  // The picture is decoded apart from the size read and may land a turn later.
  Gtk::Widget* placeholder = test::findWidgetByName(view, "image_measurement_placeholder");
  EXPECT_TRUE(test::runLoopUntil([&] { return !placeholder->get_visible(); }));
}

TEST_F(ImageMeasurementViewTest, AFailingImageShowsTheErrorOnceAndTheAreaStaysUsable) {
  auto broken = std::make_shared<const Bytes>(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  ImageMeasurementView& view = show({.imageBytes = broken});
  // Awaits the future itself instead of using awaitImage(), which would insist on a size. The
  // future completes even though the image cannot be read.
  test::runUntilComplete(view.sizeResolution());
  test::pumpEvents();
  EXPECT_FALSE(view.state().imageSize());
  int logged = 0;
  for (const std::string& line : test::bufferedLogMessages())
    logged += line.find("Failed to resolve image size: ") != std::string::npos;
  EXPECT_EQ(logged, 1);
  const std::vector<std::string> shown = toastTexts(*window_);
  ASSERT_EQ(shown.size(), 1u) << "once";
  // Searching backwards from position 0 can match only at the start, so this is a prefix check
  // that leaves the rest of the message open.
  EXPECT_EQ(shown[0].rfind("Failed to load image details: ", 0), 0u) << shown[0];
  EXPECT_TRUE(test::findWidgetByName(view, "image_measurement_placeholder")->get_visible());
  view.state().zoomIn();
  EXPECT_NEAR(view.state().currentScale(), 1.25, 1e-9);
  EXPECT_FALSE(view.getCurrentDrawables());
}

TEST_F(ImageMeasurementViewTest, OnlyTheDrawingToolsReachTheCanvasAndAMoveDragPans) {
  show({.imageBytes = photoBytes(800, 600), .scaleDenominator = 100, .paperFormat = "A1"}, 1280, 800);
  awaitImage();
  MeasurementPainterMixin& painter = view_->state().painter();
  for (const char* tool : {"select", "polygon"}) {
    SCOPED_TRACE(tool);
    std::string(tool) == "select" ? painter.onToolSelect() : painter.onToolPolygon();
    drag({100, 100}, {300, 120});
    // The polygon tool may take the drag as the beginning of a polygon, so an unfinished one is
    // accepted here. Going back to the select tool must then leave the canvas empty, as checked
    // after the loop.
    EXPECT_TRUE(canvas().drawables().empty() || painter.isDrawingPolygon()) << "no stroke";
    painter.onToolSelect();
  }
  EXPECT_TRUE(canvas().drawables().empty());
  painter.onToolMove();
  drag({100, 100}, {160, 140});
  EXPECT_TRUE(canvas().drawables().empty());
  // Elements 12 and 13 are the x and y translation of the column-major matrix: 160 - 100 = 60 and
  // 140 - 100 = 40.
  EXPECT_EQ(view_->state().transform()[12], 60);
  EXPECT_EQ(view_->state().transform()[13], 40);
  view_->state().resetZoom();

  painter.onToolLine();
  drag({100, 200}, {400, 200});
  ASSERT_EQ(canvas().drawables().size(), 1u) << "the line tool draws through the area";
  ASSERT_EQ(view_->state().entries().size(), 1u);
  EXPECT_EQ(view_->state().entries()[0].label, "Line 1");

  painter.onToolSelect();
  test::pumpEvents();
  // A press and release at one point make a tap. (250, 200) is the middle of the line drawn from
  // (100, 200) to (400, 200).
  send(GDK_BUTTON_PRESS, {250, 200});
  send(GDK_BUTTON_RELEASE, {250, 200});
  test::pumpEvents();
  ASSERT_NE(view_->entryMenu(), nullptr) << "a tap on the line opens its menu";
  EXPECT_EQ(view_->state().selectedEntryIndex(), 0u);
  view_->entryMenu()->popdown();
}

TEST_F(ImageMeasurementViewTest, TheMeasuredPhotoAtDesktopAndMobileWidthsWithTheMenusOpen) {
  // One width on each side of the 768 pixel limit.
  for (const int width : {1280, 760}) {
    SCOPED_TRACE(width);
    show({.imageBytes = photoBytes(1600, 1000),
          .assessmentId = "asm-1001",
          .scaleDenominator = 100,
          .paperFormat = "A1",
          .onEditScale = [] {}},
         width, 800);
    awaitImage();
    // Shapes are placed relative to the middle of the image area, because its size differs between
    // the two layouts.
    const Size2D area = *view_->state().viewSize();
    const double cx = area.width / 2;
    const double cy = area.height / 2;
    addLine({cx - 150, cy - 120}, 240);
    canvas().addDrawables({std::make_shared<const RectangleDrawable>(
        Paint{.color = Color{0xFF3B82F6}, .strokeWidth = 3, .style = PaintStyle::stroke}, Point2D{cx + 120, cy + 60},
        Size2D{160, 100})});
    view_->state().drawableCreated();
    view_->state().painter().onToolPolygon();
    // The fourth tap repeats the first point and so closes the polygon, which then becomes the
    // third entry.
    for (Point2D p : {Point2D{cx - 260, cy + 20}, Point2D{cx - 120, cy + 10}, Point2D{cx - 140, cy + 140},
                      Point2D{cx - 260, cy + 20}}) {
      (void)view_->state().tapDown(p);
    }
    test::pumpEvents();
    ASSERT_EQ(view_->state().entries().size(), 3u);
    EXPECT_EQ(view_->state().entries()[2].label, "Polygon 1");
    const std::string name = width == 1280 ? "image_measurement_view_desktop" : "image_measurement_view_mobile";
    ASSERT_TRUE(test::waitForPaintedFrame(*view_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));

    test::findWidgetAs<Gtk::Button>(*view_->toolbar(), "measurement_toolbar_shape")->clicked();
    test::pumpEvents();
    ASSERT_NE(view_->toolbar()->openMenu(), nullptr);
    EXPECT_TRUE(test::saveScreenshot(*view_->toolbar()->openMenu(), name + "_shape_menu"));
    view_->toolbar()->openMenu()->popdown();
    auto* color = test::findWidgetAs<MeasurementColorMenuButton>(*view_->toolbar(), "measurement_color_button");
    ASSERT_NE(color, nullptr);
    color->clicked();
    test::pumpEvents();
    ASSERT_NE(color->menu(), nullptr);
    EXPECT_TRUE(test::saveScreenshot(*color->menu(), name + "_color_menu"));
    color->menu()->popdown();
    // Clears everything for the next width, since show() expects no earlier view. The call gtest
    // makes after the last pass finds view_ empty and leaves the overlay alone.
    TearDown();
  }
}

TEST_F(ImageMeasurementViewTest, AViewDestroyedWhileItsImageIsReadShowsNothingAndLogsNothing) {
  show({.imageBytes = photoBytes(3000, 2000), .scaleDenominator = 100});
  // The future is kept apart from the view, so that the end of the read can still be awaited after
  // the view is destroyed. The log count is taken before that, as the baseline.
  platform::Future<void> resolution = view_->sizeResolution();
  const std::size_t logged = test::bufferedLogMessages().size();
  overlay_->remove();
  view_.reset();
  test::runUntilComplete(resolution);
  test::pumpEvents();
  EXPECT_EQ(test::bufferedLogMessages().size(), logged) << "nothing more is logged";
  EXPECT_TRUE(toastTexts(*window_).empty()) << "nothing is shown";
}

}  // namespace
}  // namespace tessarel
