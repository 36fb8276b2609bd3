/*
 * Feeds hand-made GDK events to the measurement edit overlay on the first page of a two-page PDF
 * and checks what they do to the editor controller and the page view. Small helpers build press,
 * motion, release, key and scroll events, and send() passes them straight to the overlay widget.
 * The overlay acts on the shared `editor_`, whose annotations, vertices, selection and undo stack
 * the tests then read. Events need a realized overlay, so SetUp shows the window, starts a
 * session, opens the document and waits for the layout before a test begins.
 */
#include "app/screens/assessments/tender/views/pdf_measurement_edit_overlay.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <vector>

#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "platform/pdf/pdf_page_view.h"
#include "shared/src/models/rectangle_annotation.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// `rect` is left, top, right, bottom in page fractions, not a position and a size.
std::shared_ptr<Annotation> rectangle(std::string id, Rect2D rect) {
  return std::make_shared<RectangleAnnotation>(std::move(id), AnnotationPaint{0xFFFF0000, 3, PaintStyle::stroke}, rect);
}

class PdfMeasurementEditOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    view_ = std::make_unique<platform::PdfPageView>();
    view_->setGesturesEnabled(false);
    // Page index 0 is the session's page number 1; the second page gets no overlay. The view takes
    // ownership, and `overlay_` is a bare pointer to the overlay built last.
    view_->setOverlayBuilder([this](int pageIndex) -> std::unique_ptr<Gtk::Widget> {
      if (pageIndex != 0) return nullptr;
      auto overlay = std::make_unique<PdfMeasurementEditOverlay>(
          editor_,
          PdfMeasurementEditOverlayOptions{.viewer = view_.get(), .pointerEnabled = [this] { return enabled_; }});
      overlay_ = overlay.get();
      return overlay;
    });
    window_->add(*view_);
    window_->show_all();
    startSession({});
    view_->open({"", std::make_shared<const platform::PdfDocument::Bytes>(test::makePdf(2))}, 0);
    // A widget not yet laid out is 1 pixel wide, which would make at() useless. The tests also
    // press at fixed pixels up to x = 400, hence the width asked for.
    ASSERT_TRUE(runLoopUntil([this] {
      return view_->isReady() && view_->rendersInFlight() == 0 && overlay_ && overlay_->get_allocated_width() > 400;
    }));
  }

  void TearDown() override {
    // TearDown runs after a skipped SetUp as well, and then there is no view.
    if (view_) {
      EXPECT_TRUE(runLoopUntil([this] { return view_->rendersInFlight() == 0; }));
    }
    // The view goes first, since its overlay works on `editor_`. Left to the members' own order,
    // `editor_`, declared later, would be destroyed before the view.
    view_.reset();
    window_.reset();
  }

  void startSession(PdfMeasurementEditorController::AnnotationList annotations) {
    editor_.startSession(std::move(annotations), {.pageNumber = 1, .paperFormat = "A1", .scaleDenominator = 100});
  }

  // Sends `event` to the overlay as the toolkit would deliver it there, and gives whether it was handled.
  bool send(GdkEvent* event) {
    const bool handled = gtk_widget_event(GTK_WIDGET(overlay_->gobj()), event);
    // send() frees the event, so a caller must not touch it afterwards.
    gdk_event_free(event);
    return handled;
  }
  GdkEvent* event(GdkEventType type) {
    GdkEvent* made = gdk_event_new(type);
    // gdk_event_free() drops a reference to the event's window, so the event needs one of its own;
    // without it each event would take away a reference held elsewhere.
    made->any.window = GDK_WINDOW(g_object_ref(overlay_->get_window()->gobj()));
    return made;
  }
  void button(GdkEventType type, Point2D at) {
    GdkEvent* made = event(type);
    made->button.button = 1;
    made->button.x = at.x;
    made->button.y = at.y;
    made->button.x_root = at.x;
    made->button.y_root = at.y;
    // GDK reports the state from just before the event: button 1 is not yet held at its press, but
    // still held at its release.
    made->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    send(made);
  }
  void motion(Point2D at, bool held = true) {
    GdkEvent* made = event(GDK_MOTION_NOTIFY);
    made->motion.x = at.x;
    made->motion.y = at.y;
    made->motion.x_root = at.x;
    made->motion.y_root = at.y;
    made->motion.state = held ? GDK_BUTTON1_MASK : 0;
    send(made);
  }
  void drag(Point2D from, Point2D to) {
    button(GDK_BUTTON_PRESS, from);
    motion(to);
    button(GDK_BUTTON_RELEASE, to);
  }
  // A press, a motion on the spot and a release, so a click is a drag of length zero.
  void click(Point2D at) { drag(at, at); }
  bool key(guint keyval) {
    GdkEvent* made = event(GDK_KEY_PRESS);
    made->key.keyval = keyval;
    return send(made);
  }
  void wheel(double notches, bool control) {
    GdkEvent* made = event(GDK_SCROLL);
    made->scroll.direction = GDK_SCROLL_SMOOTH;
    made->scroll.delta_y = notches;
    made->scroll.x = 100;
    made->scroll.y = 100;
    made->scroll.state = control ? GDK_CONTROL_MASK : 0;
    send(made);
  }
  // A page fraction in overlay pixels.
  Point2D at(double x, double y) { return {x * overlay_->get_allocated_width(), y * overlay_->get_allocated_height()}; }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<platform::PdfPageView> view_;
  PdfMeasurementEditorController editor_{[] {}};
  PdfMeasurementEditOverlay* overlay_ = nullptr;
  bool enabled_ = true;
};

TEST_F(PdfMeasurementEditOverlayTest, ADragOfEightDrawsAndAShorterOneOrAClickDoesNot) {
  editor_.setTool(PdfMeasureTool::rectangle);
  const Point2D start{100, 100};
  // 7.9 pixels fall just short of the threshold and must leave no draft behind; the drag of
  // exactly 8 below counts.
  drag(start, {start.x + 7.9, start.y});
  EXPECT_TRUE(editor_.annotations().empty());
  EXPECT_FALSE(editor_.hasDraft());
  click(start);
  EXPECT_TRUE(editor_.annotations().empty());
  drag(start, {start.x + 8, start.y});
  EXPECT_EQ(editor_.annotations().size(), 1u);
  editor_.setTool(PdfMeasureTool::line);
  drag({100, 200}, {300, 200});
  EXPECT_EQ(editor_.annotations().size(), 2u);

  enabled_ = false;
  drag({100, 300}, {300, 300});
  EXPECT_EQ(editor_.annotations().size(), 2u) << "no pointer input without a usable scale";
}

TEST_F(PdfMeasurementEditOverlayTest, APolygonClosesWithinFourteenOfItsFirstVertexFromThreeVertices) {
  editor_.setTool(PdfMeasureTool::polygon);
  click({100, 100});
  click({200, 100});
  // The distance to the first vertex is sqrt(10² + 8²), about 12.8 and within 14, yet with only
  // two vertices placed the click adds a third instead of closing.
  click({110, 108});
  EXPECT_EQ(editor_.polygonVertices().size(), 3u) << "two vertices take a third there";
  EXPECT_TRUE(editor_.annotations().empty());
  click({200, 200});
  // Exactly 14 pixels away still closes the polygon, now that it has four vertices.
  click({100 + 14, 100});
  EXPECT_EQ(editor_.annotations().size(), 1u);
  EXPECT_TRUE(editor_.polygonVertices().empty());
  // A drag places no vertex.
  drag({300, 300}, {320, 300});
  EXPECT_TRUE(editor_.polygonVertices().empty());
}

TEST_F(PdfMeasurementEditOverlayTest, TheKeysEditAndWhatTheyDoNotUseIsLetThrough) {
  editor_.setTool(PdfMeasureTool::polygon);
  click({100, 100});
  click({200, 100});
  // An unused key must come back as unhandled, so that other handlers can still get it, and the
  // two vertices stay.
  EXPECT_FALSE(key(GDK_KEY_Return)) << "Enter with two vertices";
  EXPECT_EQ(editor_.polygonVertices().size(), 2u);
  click({200, 200});
  EXPECT_TRUE(key(GDK_KEY_Return));
  EXPECT_EQ(editor_.annotations().size(), 1u);
  click({300, 300});
  click({400, 300});
  EXPECT_TRUE(key(GDK_KEY_Escape));
  EXPECT_TRUE(editor_.polygonVertices().empty());
  EXPECT_FALSE(key(GDK_KEY_Escape)) << "nothing left to discard";
  editor_.setTool(PdfMeasureTool::select);
  editor_.select(0);
  // With no polygon begun, Escape clears the selection instead. Delete then has nothing to act on
  // and is let through.
  EXPECT_TRUE(key(GDK_KEY_Escape));
  EXPECT_FALSE(editor_.selectedIndex());
  EXPECT_FALSE(key(GDK_KEY_Delete));
  editor_.select(0);
  EXPECT_TRUE(key(GDK_KEY_BackSpace));
  EXPECT_TRUE(editor_.annotations().empty());
}

TEST_F(PdfMeasurementEditOverlayTest, TheSelectToolPicksTheTopmostLetsTheSelectedHandleWinAndPansFromEmptyPage) {
  startSession({rectangle("below", {0.1, 0.1, 0.3, 0.3}), rectangle("above", {0.2, 0.2, 0.4, 0.4})});
  click(at(0.25, 0.25));
  EXPECT_EQ(editor_.selectedIndex(), 1u) << "the later of two overlapping rectangles";

  editor_.select(0);
  // The lower one's bottom-right corner lies inside the upper one.
  button(GDK_BUTTON_PRESS, at(0.3, 0.3));
  motion(at(0.35, 0.35));
  button(GDK_BUTTON_RELEASE, at(0.35, 0.35));
  EXPECT_EQ(editor_.selectedIndex(), 0u);
  const auto resized = std::dynamic_pointer_cast<RectangleAnnotation>(editor_.annotations()[0]);
  EXPECT_NEAR(resized->rectangle.right, 0.35, 0.01);
  EXPECT_NEAR(resized->rectangle.bottom, 0.35, 0.01);
  EXPECT_EQ(editor_.undoStack().size(), 1u) << "the resize is one step";

  const platform::PdfPoint offset = view_->transform().offset();
  // No rectangle reaches 0.8, so the press clears the selection and starts a pan, and the view
  // follows the pointer by the same 40 pixels.
  button(GDK_BUTTON_PRESS, at(0.8, 0.8));
  EXPECT_FALSE(editor_.selectedIndex());
  EXPECT_TRUE(overlay_->isPanning());
  motion({at(0.8, 0.8).x - 30, at(0.8, 0.8).y - 40});
  EXPECT_NEAR(view_->transform().offset().y, offset.y - 40, 1e-6);
  button(GDK_BUTTON_RELEASE, {at(0.8, 0.8).x - 30, at(0.8, 0.8).y - 40});
  EXPECT_FALSE(overlay_->isPanning());
}

TEST_F(PdfMeasurementEditOverlayTest, ControlAndANotchDownZoomOutByOnePointTwoWithinTheLimits) {
  wheel(1, true);
  EXPECT_NEAR(view_->zoom(), 1 / 1.2, 1e-9);
  // Eleven notches in all would give 1.2^-11, about 0.13, so the zoom stops at 0.5. From there
  // twenty notches up would give about 19, and it stops at 4.
  for (int i = 0; i < 10; ++i) wheel(1, true);
  EXPECT_DOUBLE_EQ(view_->zoom(), 0.5);
  for (int i = 0; i < 20; ++i) wheel(-1, true);
  EXPECT_DOUBLE_EQ(view_->zoom(), 4.0);
  const double top = view_->transform().offset().y;
  wheel(1, false);
  EXPECT_NEAR(view_->transform().offset().y, top - platform::PdfPageView::kScrollStep, 1e-6);
}

TEST_F(PdfMeasurementEditOverlayTest, AWheelBeforeTheViewIsReadyDoesNothing) {
  platform::PdfPageView unopened;
  // Declared after the view it points to, so it is destroyed before that view.
  PdfMeasurementEditOverlay early(editor_, {.viewer = &unopened});
  // A window holds a single child, so the fixture's view makes room; it lives on in `view_`.
  window_->remove();
  window_->add(early);
  window_->show_all();
  test::pumpEvents();
  const platform::PdfViewTransform before = unopened.transform();
  GdkEvent* made = gdk_event_new(GDK_SCROLL);
  made->scroll.window = GDK_WINDOW(g_object_ref(early.get_window()->gobj()));
  made->scroll.direction = GDK_SCROLL_DOWN;
  made->scroll.state = GDK_CONTROL_MASK;
  gtk_widget_event(GTK_WIDGET(early.gobj()), made);
  // The same event is sent again without Control, to try scrolling after zooming. It is therefore
  // freed once, after both, and does not go through send().
  made->scroll.state = 0;
  gtk_widget_event(GTK_WIDGET(early.gobj()), made);
  gdk_event_free(made);
  EXPECT_DOUBLE_EQ(unopened.zoom(), before.zoom());
  EXPECT_DOUBLE_EQ(unopened.transform().offset().y, before.offset().y);
  window_->remove();
}

}  // namespace
}  // namespace tessarel
