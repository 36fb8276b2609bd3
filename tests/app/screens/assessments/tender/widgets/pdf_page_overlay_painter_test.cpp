/*
 * Checks what PdfPageOverlayPainter draws over a PDF page, mostly without drawing anything. plan()
 * turns a page rectangle, the overlay data and a highlight into a list of OverlayPaintOp, and the
 * tests compare kinds, label texts, widths and colours in that list. Small helpers build the
 * annotations with points given as fractions of the page, so the page rectangle sets their size in
 * units. The last test calls paint() on a cairo image and reads pixels back.
 */
#include "app/screens/assessments/tender/widgets/pdf_page_overlay_painter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::pdf_page_overlay_painter_test {
namespace {

using Kind = OverlayPaintOp::Kind;

// The area and distance colours go into each plan() and paint() call here. The red belongs to the
// annotations' own strokes, so a test can tell a stroke that kept its colour from one recoloured
// by a highlight.
constexpr Color kPdfPageOverlayPainterArea{0xFFFFA000};
constexpr Color kPdfPageOverlayPainterDistance{0xFF1E88E5};
constexpr Color kHighlight{0xFF6750A4};
constexpr Color kPdfPageOverlayPainterRed{0xFFFF0000};

AnnotationPaint stroke(float width = 3, Color color = kPdfPageOverlayPainterRed) {
  return {color.argb, width, PaintStyle::stroke};
}

std::shared_ptr<Annotation> pdfPageOverlayPainterLine(std::string id, Point2D a, Point2D b, float width = 3) {
  return std::make_shared<LinearAnnotation>(std::move(id), stroke(width), AnnotationType::line, a, b);
}
// The four numbers of the rectangle are left, top, right and bottom, not width and height: {0.1,
// 0.1, 0.3, 0.2} is 200 by 100 units on the square page.
std::shared_ptr<Annotation> pdfPageOverlayPainterRectangle(std::string id, Rect2D r,
                                                           std::optional<std::string> label = {}) {
  auto annotation = std::make_shared<RectangleAnnotation>(std::move(id), stroke(), r);
  annotation->label = std::move(label);
  return annotation;
}
// Without a type, the gap between the first and last point decides whether the outline counts as
// closed. The metadata type "polygon" closes it whatever the gap, and "text" turns a labelled
// outline into plain text.
std::shared_ptr<Annotation> freeform(std::string id, std::vector<Point2D> points, std::optional<std::string> label = {},
                                     std::optional<std::string> type = {}) {
  auto annotation = std::make_shared<FreeformAnnotation>(std::move(id), stroke(), std::move(points), false);
  annotation->label = std::move(label);
  if (type) annotation->metadata["type"] = *type;
  return annotation;
}

// Both values are optional because a missing scale, or a format without a known size, leaves a
// polygon without measurements while its outline is still drawn. The defaults give the 42 mm a
// unit behind the expected labels.
PdfPageOverlayData page(std::optional<double> scale = 100.0, std::optional<std::string> format = "A3") {
  PdfPageOverlayData data;
  data.pdfPageId = "P";
  data.scaleDenominator = scale;
  data.paperFormat = std::move(format);
  return data;
}

std::vector<std::string> labelsOf(const std::vector<OverlayPaintOp>& ops) {
  std::vector<std::string> texts;
  for (const OverlayPaintOp& op : ops) {
    if (op.kind == Kind::label || op.kind == Kind::text) texts.push_back(op.text);
  }
  return texts;
}

std::vector<Kind> kindsOf(const std::vector<OverlayPaintOp>& ops) {
  std::vector<Kind> kinds;
  for (const OverlayPaintOp& op : ops) kinds.push_back(op.kind);
  return kinds;
}

// 1000 units on A3 (420 mm) at 1:100: 42 mm a unit.
constexpr Rect2D kSquarePage{0, 0, 1000, 1000};

std::vector<OverlayPaintOp> planOf(const PdfPageOverlayData& data, const PdfPageOverlayHighlight& highlight = {},
                                   bool labels = true, Rect2D rect = kSquarePage,
                                   std::optional<std::string> units = {}) {
  return PdfPageOverlayPainter::plan(rect, kPdfPageOverlayPainterArea, data, kPdfPageOverlayPainterDistance, labels, 1,
                                     units, highlight);
}

TEST(PdfPageOverlayPainter, TheEdgeCasesDrawWhatTheyShould) {
  struct Case {
    const char* label;
    PdfPageOverlayData data;
    PdfPageOverlayHighlight highlight;
    bool showLabels;
    std::vector<Kind> kinds;
    std::vector<std::string> labels;
  };
  auto with = [](PdfPageOverlayData data, std::vector<std::shared_ptr<Annotation>> annotations) {
    data.annotations = std::move(annotations);
    return data;
  };
  // Index annotations travel in a list of their own, apart from data.annotations. Each of the
  // three highlight settings in the table brings this line out; with none of them it stays hidden.
  auto indexed = [](PdfPageOverlayData data) {
    data.indexAnnotations = {pdfPageOverlayPainterLine("I", {0.1, 0.5}, {0.2, 0.5})};
    return data;
  };
  // The rectangle's id has to be in cadAnnotationIds as well, since that match is what adds the
  // CAD mark to the area label.
  auto cadRoom = [] {
    PdfPageOverlayData data = page();
    data.annotations = {pdfPageOverlayPainterRectangle("R", {0.1, 0.1, 0.3, 0.2}, "Room")};
    data.cadAnnotationIds = {"R"};
    return data;
  };
  // One unit is 0.042 m, so a square unit is 0.001764 m². The closed triangle Hall has a base of
  // 20 and a height of 400 units: 4000 × 0.001764 = 7.06 m². The polygon's sides of 400, 300 and
  // 500 units read 16.80, 12.60 and 21.00 m, the last being the closing edge, and its 60000 square
  // units give 105.84 m². A rectangle with one short side keeps its labels as long as the other
  // side is long.
  const std::vector<Case> cases = {
      {"three empty lists draw nothing, labels on", page(), {}, true, {}, {}},
      {"index annotation hidden by default", indexed(page()), {}, true, {}, {}},
      {"index annotation with show-all",
       indexed(page()),
       {.showAllIndexAnnotations = true},
       false,
       {Kind::segment},
       {}},
      {"index annotation highlighted",
       indexed(page()),
       {.highlightedAnnotationIds = std::set<std::string>{"I"}},
       false,
       {Kind::segment},
       {}},
      {"index annotation that a line item uses",
       indexed(page()),
       {.usedIndexAnnotationIds = std::set<std::string>{"I"}},
       false,
       {Kind::segment},
       {}},
      {"closed by a gap of 20: area label",
       with(page(), {freeform("F", {{0.1, 0.1}, {0.5, 0.3}, {0.1, 0.12}}, "Hall")}),
       {},
       true,
       {Kind::path, Kind::label},
       {"Hall: 7.06 m²"}},
      {"open at a gap of 40: its name only",
       with(page(), {freeform("F", {{0.1, 0.1}, {0.5, 0.3}, {0.1, 0.14}}, "Hall")}),
       {},
       true,
       {Kind::path, Kind::label},
       {"Hall"}},
      {"open and unnamed: no label",
       with(page(), {freeform("F", {{0.1, 0.1}, {0.5, 0.3}, {0.1, 0.14}})}),
       {},
       true,
       {Kind::path},
       {}},
      {"polygon on a paper format past A4: outline and name",
       with(page(100.0, "B1"), {freeform("F", {{0.1, 0.1}, {0.5, 0.1}, {0.5, 0.5}}, "Yard", "polygon")}),
       {},
       true,
       {Kind::path, Kind::label},
       {"Yard"}},
      {"polygon on a page without scale",
       with(page(std::nullopt), {freeform("F", {{0.1, 0.1}, {0.5, 0.1}, {0.5, 0.5}}, std::nullopt, "polygon")}),
       {},
       true,
       {Kind::path},
       {}},
      {"polygon edges and area",
       with(page(), {freeform("F", {{0.1, 0.1}, {0.5, 0.1}, {0.5, 0.4}}, {}, "polygon")}),
       {},
       true,
       {Kind::path, Kind::label, Kind::label, Kind::label, Kind::label},
       {"16.80 m", "12.60 m", "21.00 m", "105.84 m²"}},
      {"rectangle 4 × 300 gets its labels",
       with(page(), {pdfPageOverlayPainterRectangle("R", {0.1, 0.1, 0.104, 0.4})}),
       {},
       true,
       {Kind::rectangle, Kind::label, Kind::label, Kind::label, Kind::label, Kind::label},
       {"0.168 m", "0.168 m", "12.60 m", "12.60 m", "2.12 m²"}},
      {"rectangle 4 × 4 gets none",
       with(page(), {pdfPageOverlayPainterRectangle("R", {0.1, 0.1, 0.104, 0.104})}),
       {},
       true,
       {Kind::rectangle},
       {}},
      {"line of 4 gets none",
       with(page(), {pdfPageOverlayPainterLine("L", {0.1, 0.1}, {0.104, 0.1})}),
       {},
       true,
       {Kind::segment},
       {}},
      {"named CAD rectangle: the mark on the area alone",
       cadRoom(),
       {},
       true,
       {Kind::rectangle, Kind::label, Kind::label, Kind::label, Kind::label, Kind::label},
       {"8.40 m", "8.40 m", "4.20 m", "4.20 m", "Room: 35.28 m² · CAD"}},
      {"text annotation without label is a path",
       with(page(), {freeform("T", {{0.1, 0.1}, {0.2, 0.2}}, {}, "text")}),
       {},
       true,
       {Kind::path},
       {}},
      {"text annotation with label, labels off: nothing",
       with(page(), {freeform("T", {{0.1, 0.1}, {0.2, 0.2}}, "Note", "text")}),
       {},
       false,
       {},
       {}},
      {"text annotation with label, labels on: its text",
       with(page(), {freeform("T", {{0.1, 0.1}, {0.2, 0.2}}, "Note", "text")}),
       {},
       true,
       {Kind::text},
       {"Note"}},
      {"oval: outline, no labels",
       with(page(), {std::make_shared<OvalAnnotation>("O", stroke(), Rect2D{0.1, 0.1, 0.3, 0.3})}),
       {},
       true,
       {Kind::ellipse},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<OverlayPaintOp> ops = planOf(c.data, c.highlight, c.showLabels);
    EXPECT_EQ(kindsOf(ops), c.kinds);
    EXPECT_EQ(labelsOf(ops), c.labels);
  }
}

// The stroke is 2 wide and grows to 6 under a highlight. With a highlight colour, a glow 12 wide
// at opacity 0.3 comes first in the list, so the line is painted over it; without one the line is
// wider but keeps its red.
TEST(PdfPageOverlayPainter, AHighlightedLineIsWiderOverAGlowOnlyWithAHighlightColour) {
  PdfPageOverlayData data = page();
  data.annotations = {pdfPageOverlayPainterLine("L", {0.1, 0.5}, {0.9, 0.5}, 2)};
  const std::set<std::string> ids{"L"};
  const std::vector<OverlayPaintOp> glowing = planOf(data, {kHighlight, ids}, false);
  ASSERT_EQ(glowing.size(), 2u);
  EXPECT_EQ(glowing[0].width, 12);
  EXPECT_EQ(glowing[0].color, kHighlight.withOpacity(0.3));
  EXPECT_EQ(glowing[1].width, 6);
  EXPECT_EQ(glowing[1].color, kHighlight);

  const std::vector<OverlayPaintOp> plain = planOf(data, {std::nullopt, ids}, false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].width, 6);
  EXPECT_EQ(plain[0].color, kPdfPageOverlayPainterRed);
}

// The long side of the page stands for the 841 mm of A1. Half of it is 420.5 mm on paper, which is
// 42.05 m at 1:100, or 138.0 ft. A fifth of each side gives 16.82 m and 11.88 m, and their product
// is 199.82 m².
TEST(PdfPageOverlayPainter, OnAnA1LandscapePageAt1To100LengthsAndAreasReadAsMeasuredOnPaper) {
  const Rect2D a1{0, 0, 2383.94, 1683.78};
  PdfPageOverlayData data = page(100.0, "A1");
  data.annotations = {pdfPageOverlayPainterLine("L", {0.1, 0.5}, {0.6, 0.5})};
  EXPECT_EQ(labelsOf(planOf(data, {}, true, a1)), std::vector<std::string>{"42.05 m"});
  EXPECT_EQ(labelsOf(planOf(data, {}, true, a1, "Imperial")), std::vector<std::string>{"138.0 ft"});

  data.annotations = {pdfPageOverlayPainterRectangle("R", {0.1, 0.1, 0.3, 0.3})};
  EXPECT_EQ(labelsOf(planOf(data, {}, true, a1)),
            (std::vector<std::string>{"16.82 m", "16.82 m", "11.88 m", "11.88 m", "199.82 m²"}));
}

// The canvas is scaled by z and the page shrinks to 100 / z, so the page fills the same 100 pixels
// at each zoom. The line then runs from x = 10 to 90, with its 4 pixels between y = 48 and 52.
TEST(PdfPageOverlayPainter, StrokesKeepTheirScreenWidthAndLandOnThePageAtAnyZoom) {
  PdfPageOverlayData data = page();
  data.annotations = {pdfPageOverlayPainterLine("L", {0.1, 0.5}, {0.9, 0.5}, 4)};
  for (double zoom : {0.0, 1.0, 2.0, 4.0}) {
    SCOPED_TRACE(zoom);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100), cairo_surface_destroy);
    // As the viewer does: the canvas is zoomed, the page rectangle is in page units.
    cairo_t* cr = cairo_create(surface.get());
    // Zoom 0 is in the list, so the factor must come from effectiveZoom: a raw zero would divide
    // by zero below and give cairo a matrix it cannot invert.
    const double z = PdfPageOverlayPainter::effectiveZoom(zoom);
    cairo_scale(cr, z, z);
    PdfPageOverlayPainter::paint(cr, {0, 0, 100 / z, 100 / z}, kPdfPageOverlayPainterArea, data,
                                 kPdfPageOverlayPainterDistance, false, zoom, std::nullopt);
    cairo_destroy(cr);
    // cairo may hold back drawing, so the flush has to come before the pixel memory is read.
    cairo_surface_flush(surface.get());
    const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // ARGB32 stores a pixel as one 32-bit number in native byte order with alpha on top, so opaque
    // red compares directly with Color::argb. Rows are stride bytes apart.
    auto at = [&](int x, int y) { return *reinterpret_cast<const std::uint32_t*>(pixels + y * stride + x * 4); };
    EXPECT_EQ(at(50, 50), kPdfPageOverlayPainterRed.argb);
    EXPECT_EQ(at(50, 51), kPdfPageOverlayPainterRed.argb);
    EXPECT_EQ(at(50, 53), 0u);  // 4 wide on screen, about y = 50
    EXPECT_EQ(at(5, 50), 0u);
  }
}

}  // namespace
}  // namespace tessarel::pdf_page_overlay_painter_test
