/*
 * Checks the drawing plan for annotations laid over a photo: a list of shapes in view pixels and a
 * list of labels. The painter is built from one set of inputs and asked for a plan for a given
 * area, so nothing has to be drawn. Scale and paper format turn pixel lengths into real ones,
 * while hovering or the label switch replaces an annotation's measurement with its name. The tests
 * vary one input at a time from a common set.
 */
#include "app/services/measurement/agent_annotation_painter.h"

#include <gtest/gtest.h>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::agent_annotation_painter_test {
namespace {

// A 4000 x 3000 photo in an 800 x 600 area: normalised x times 800, y times 600; one view pixel is 52.5 mm as an A3
// sheet at 1:100.
constexpr Size2D kArea{800, 600};

std::shared_ptr<const Annotation> named(std::shared_ptr<Annotation> annotation, std::optional<std::string> label) {
  // The label is set while the annotation is still mutable; the returned pointer is to const, as
  // the painter's inputs require.
  annotation->label = std::move(label);
  return annotation;
}

std::shared_ptr<Annotation> agentAnnotationPainterLine(Point2D from, Point2D to) {
  return std::make_shared<LinearAnnotation>("l", AnnotationPaint{}, AnnotationType::line, from, to);
}

std::shared_ptr<Annotation> agentAnnotationPainterRectangle(Rect2D rect) {
  return std::make_shared<RectangleAnnotation>("r", AnnotationPaint{}, rect);
}

AgentAnnotationPainter::Inputs inputs(std::vector<std::shared_ptr<const Annotation>> annotations) {
  // An A3 sheet is 420 mm wide, so at 1:100 it spans 42,000 mm over 800 pixels, the 52.5 mm per
  // pixel the expected lengths rest on.
  return {.annotations = std::move(annotations),
          .imageSize = {4000, 3000},
          .scaleDenominator = 100,
          .paperFormat = "A3",
          .showLabels = false};
}

TEST(AgentAnnotationPainterTest, LinesAndWideRectanglesShowMeasurementsAndThinOnesAndOvalsNothing) {
  // The first rectangle is 3 by 40 pixels and the second 40 by 40. The thin one is still a shape
  // but gets no measurements, and the oval gets neither a shape nor its name.
  const auto plan =
      AgentAnnotationPainter(
          inputs({
              named(agentAnnotationPainterLine({0, 0.5}, {0.05, 0.5}), "Ridge"),
              named(agentAnnotationPainterRectangle({0.5, 0.5, 0.5 + 3.0 / 800, 0.5 + 40.0 / 600}), {}),
              named(agentAnnotationPainterRectangle({0.1, 0.1, 0.15, 0.1 + 40.0 / 600}), {}),
              named(std::make_shared<OvalAnnotation>("o", AnnotationPaint{}, Rect2D{0.2, 0.2, 0.3, 0.3}), "Oval"),
          }))
          .plan(kArea);
  // The line, both rectangles; no oval.
  ASSERT_EQ(plan.shapes.size(), 3u);
  EXPECT_EQ(plan.shapes[0].points, (std::vector<Point2D>{{0, 300}, {40, 300}}));
  EXPECT_TRUE(plan.shapes[1].closed);
  // The line's length (not hovered, labels off) and the five labels of the 40 x 40 rectangle only.
  ASSERT_EQ(plan.labels.size(), 1u + 5u);
  // From x 0 to 0.05 the line is 40 pixels long, and 40 times 52.5 mm is 2.10 m. Its own length is
  // also the width limit of the text.
  EXPECT_EQ(plan.labels[0], (MeasurementLabel{.text = "2.10 m", .centre = {20, 300}, .maxWidth = 40}));
}

TEST(AgentAnnotationPainterTest, AHoveredOrLabelledAnnotationShowsItsNameInsteadOfItsMeasurement) {
  // The one-point "Dot" yields no shape, which leaves three of the four. The rectangle has an
  // empty name and is 40 by 60 pixels, so it keeps its five measurements in the hovered and the
  // labelled plan alike.
  const std::vector<std::shared_ptr<const Annotation>> annotations{
      named(agentAnnotationPainterLine({0, 0.5}, {0.05, 0.5}), "Ridge"),
      named(std::make_shared<FreeformAnnotation>("f", AnnotationPaint{},
                                                 std::vector<Point2D>{{0.5, 0.5}, {0.6, 0.5}, {0.6, 0.7}}, true),
            "Roof"),
      named(std::make_shared<FreeformAnnotation>("g", AnnotationPaint{}, std::vector<Point2D>{{0.1, 0.1}}, false),
            "Dot"),
      named(agentAnnotationPainterRectangle({0.1, 0.1, 0.15, 0.2}), ""),
  };
  AgentAnnotationPainter::Inputs hovered = inputs(annotations);
  hovered.hoveredIndex = 0;
  auto plan = AgentAnnotationPainter(hovered).plan(kArea);
  EXPECT_EQ(plan.shapes.size(), 3u);
  ASSERT_EQ(plan.labels.size(), 1u + 5u);
  // The name stands at the line's middle, as the length did, but without a width limit.
  EXPECT_EQ(plan.labels[0], (MeasurementLabel{.text = "Ridge", .centre = {20, 300}}));

  AgentAnnotationPainter::Inputs all = inputs(annotations);
  all.showLabels = true;
  plan = AgentAnnotationPainter(all).plan(kArea);
  // The names Ridge and Roof, then the rectangle's five measurements; Dot has no label either.
  ASSERT_EQ(plan.labels.size(), 2u + 5u);
  // At the centre of the free-form's box.
  EXPECT_EQ(plan.labels[1].text, "Roof");
  // The box spans 0.5 to 0.6 across and 0.5 to 0.7 down, so its middle is 0.55 times 800 and 0.6
  // times 600. The mean of the three corners would lie elsewhere.
  EXPECT_NEAR(plan.labels[1].centre.x, 440, 1e-9);
  EXPECT_NEAR(plan.labels[1].centre.y, 360, 1e-9);
  EXPECT_TRUE(plan.shapes[1].closed);

  AgentAnnotationPainter::Inputs unscaled = inputs(annotations);
  // Without a scale no length can be given, and with nothing hovered and names off no label
  // remains.
  unscaled.scaleDenominator.reset();
  EXPECT_TRUE(AgentAnnotationPainter(unscaled).plan(kArea).labels.empty());
  EXPECT_TRUE(AgentAnnotationPainter(inputs({})).plan(kArea).shapes.empty());
}

}  // namespace
}  // namespace tessarel::agent_annotation_painter_test
