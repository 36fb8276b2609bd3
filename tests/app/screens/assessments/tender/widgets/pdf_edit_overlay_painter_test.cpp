/*
 * Checks the list of drawing operations planned for an editor's drafts, selection and labels,
 * mostly without a canvas. A test drives the controller as a user's gestures would, asks the
 * painter for its plan, and filters it by kind. The painter reads the controller it was built
 * with, so each new plan shows the controller's current state. Points are fractions of the page,
 * which is 1000 by 1000 here, so 0.1 lands at 100.
 */
#include "app/screens/assessments/tender/widgets/pdf_edit_overlay_painter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::pdf_edit_overlay_painter_test {
namespace {

using Kind = OverlayPaintOp::Kind;

constexpr Color kArea{0xFFFFA000};
constexpr Color kDistance{0xFF1E88E5};
constexpr Color kSelection{0xFF6750A4};
constexpr Size2D kPdfEditOverlayPainterPage{1000, 1000};

// Pairs a controller with a painter that refers to it, so the controller is declared first. The
// session starts with no annotations at a scale of 100, on A3 paper unless a test names another
// format.
struct Editor {
  PdfMeasurementEditorController controller{[] {}};
  PdfEditOverlayPainter painter{controller, std::nullopt, kArea, kDistance, kSelection, true};

  explicit Editor(std::optional<std::string> format = "A3") {
    controller.startSession({}, {"P1", 1, std::move(format), std::nullopt, 100.0});
  }
  [[nodiscard]] std::vector<OverlayPaintOp> ops() const { return painter.plan(kPdfEditOverlayPainterPage); }
};

// Keeps the order of the plan, so index 0 is the first operation of that kind to be drawn.
std::vector<OverlayPaintOp> ofKind(const std::vector<OverlayPaintOp>& ops, Kind kind) {
  std::vector<OverlayPaintOp> found;
  for (const OverlayPaintOp& op : ops) {
    if (op.kind == kind) found.push_back(op);
  }
  return found;
}

TEST(PdfEditOverlayPainter, ALineBeingDraggedIsDrawnWithItsLengthButNeverAdded) {
  Editor editor;
  editor.controller.setTool(PdfMeasureTool::line);
  editor.controller.beginDraft({0.1, 0.5});
  editor.controller.updateDraft({0.5, 0.5});
  const std::vector<OverlayPaintOp> ops = editor.ops();
  ASSERT_EQ(ofKind(ops, Kind::segment).size(), 1u);
  EXPECT_EQ(ofKind(ops, Kind::segment)[0].width, 3);
  EXPECT_EQ(ofKind(ops, Kind::segment)[0].color, editor.controller.drawColor());
  ASSERT_EQ(ofKind(ops, Kind::label).size(), 1u);
  // The line covers 0.4 of the page's width. On A3, 420 mm wide, that is 168 mm, and at 1:100 it
  // stands for 16.80 m. The size of the drawing area plays no part.
  EXPECT_EQ(ofKind(ops, Kind::label)[0].text, "16.80 m");
  // The draft is never ended, so it appears in the plan while the list of annotations stays empty.
  EXPECT_TRUE(editor.controller.annotations().empty());

  editor.controller.setTool(PdfMeasureTool::rectangle);
  // Dragged up and to the left, so the end lies before the start on both axes; it still has to
  // give one rectangle.
  editor.controller.beginDraft({0.5, 0.5});
  editor.controller.updateDraft({0.1, 0.2});
  EXPECT_EQ(ofKind(editor.ops(), Kind::rectangle).size(), 1u);
  EXPECT_EQ(ofKind(editor.ops(), Kind::label).size(), 5u);
}

TEST(PdfEditOverlayPainter, ThePolygonDraftGetsItsCloseRingFromTheThirdVertex) {
  Editor editor;
  editor.controller.setTool(PdfMeasureTool::polygon);
  editor.controller.addPolygonVertex({0.1, 0.1});
  editor.controller.addPolygonVertex({0.5, 0.1});
  std::vector<OverlayPaintOp> ops = editor.ops();
  EXPECT_EQ(ofKind(ops, Kind::dot).size(), 2u);
  // Two vertices make only one edge, with nothing to close yet, so there is no ring. The edge has
  // the same length as the line above and the same label.
  EXPECT_TRUE(ofKind(ops, Kind::ring).empty());
  ASSERT_EQ(ofKind(ops, Kind::label).size(), 1u);
  EXPECT_EQ(ofKind(ops, Kind::label)[0].text, "16.80 m");

  editor.controller.addPolygonVertex({0.5, 0.5});
  ops = editor.ops();
  const std::vector<OverlayPaintOp> rings = ofKind(ops, Kind::ring);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].radius, 14);
  // The ring sits on the first vertex, where the polygon would close: 0.1 of 1000 is 100 on both
  // axes.
  EXPECT_EQ(rings[0].points[0], (Point2D{100, 100}));
  EXPECT_EQ(ofKind(ops, Kind::label).size(), 2u);  // the closing edge is no part of the draft
}

TEST(PdfEditOverlayPainter, APolygonDraftOnAFormatPastA4HasNoEdgeLabels) {
  // The same two vertices that carry a 16.80 m label on A3 get none on B1, while the draft's path
  // is still drawn.
  Editor editor("B1");
  editor.controller.setTool(PdfMeasureTool::polygon);
  editor.controller.addPolygonVertex({0.1, 0.1});
  editor.controller.addPolygonVertex({0.5, 0.1});
  EXPECT_TRUE(ofKind(editor.ops(), Kind::label).empty());
  EXPECT_EQ(ofKind(editor.ops(), Kind::path).size(), 1u);
}

TEST(PdfEditOverlayPainter, TheSelectedAnnotationShowsAHandleOnEachOfItsPoints) {
  Editor editor;
  // Starts a second session in place of the empty one from the constructor, this time with a
  // rectangle to select.
  editor.controller.startSession(
      {std::make_shared<RectangleAnnotation>("R", AnnotationPaint{}, Rect2D{0.1, 0.1, 0.3, 0.2})},
      {"P1", 1, "A3", std::nullopt, 100.0});
  EXPECT_TRUE(ofKind(editor.ops(), Kind::dot).empty());
  editor.controller.select(0);
  const std::vector<OverlayPaintOp> ops = editor.ops();
  const std::vector<OverlayPaintOp> dots = ofKind(ops, Kind::dot);
  // A rectangle has one handle for each corner. Before the selection there were no dots at all, so
  // these four are the handles.
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_EQ(dots[0].color, kSelection);
  EXPECT_EQ(dots[0].radius, 6);
  EXPECT_EQ(ofKind(ops, Kind::ring)[0].color, (Color{0xFFFFFFFF}));

  // It paints on a real canvas without trouble.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
  cairo_t* cr = cairo_create(surface);
  // Runs the painting itself on an off-screen surface of the page's size. Nothing is compared; the
  // step only has to complete.
  editor.painter.paint(cr, kPdfEditOverlayPainterPage);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST(PdfEditOverlayPainter, RepaintsForAnotherControllerOrAnyOtherInput) {
  PdfMeasurementEditorController controller{[] {}};
  // Both controllers are in the same fresh state, so telling them apart has to go by which object
  // it is, not by its contents.
  PdfMeasurementEditorController other{[] {}};
  const PdfEditOverlayPainter base{controller, "metric", kArea, kDistance, kSelection, true};
  // Each case after the first differs from base in exactly one argument, so an input left out of
  // the comparison fails under its own label.
  struct Case {
    const char* label;
    PdfEditOverlayPainter painter;
    bool repaints;
  };
  const Case cases[] = {
      {"the same inputs", {controller, "metric", kArea, kDistance, kSelection, true}, false},
      {"another controller", {other, "metric", kArea, kDistance, kSelection, true}, true},
      {"another unit system", {controller, "imperial", kArea, kDistance, kSelection, true}, true},
      {"another area colour", {controller, "metric", kSelection, kDistance, kSelection, true}, true},
      {"another distance colour", {controller, "metric", kArea, kArea, kSelection, true}, true},
      {"another selection colour", {controller, "metric", kArea, kDistance, kArea, true}, true},
      {"labels off", {controller, "metric", kArea, kDistance, kSelection, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The new painter is asked about the old one: true means the old drawing no longer holds.
    EXPECT_EQ(c.painter.shouldRepaint(base), c.repaints);
  }
}

}  // namespace
}  // namespace tessarel::pdf_edit_overlay_painter_test
