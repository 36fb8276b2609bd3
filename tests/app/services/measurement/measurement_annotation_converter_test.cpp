/*
 * Exercises the conversion between shapes drawn on a view and annotations stored as fractions of
 * the image, in both directions. Going out, a view point loses the offset of the fitted rectangle
 * and is divided by its size; coming back, the fraction is multiplied by the image size, which
 * gives image pixels rather than view pixels. A separate scaling step then places those drawables
 * into a view. The last test chains all of it through the saved records and compares the outcome
 * with what was drawn.
 */
#include "app/services/measurement/measurement_annotation_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/services/measurement/measurement_result_body.h"
#include "app/services/measurement/measurement_scaling_helper.h"
#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/grouped_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "platform/async/clock.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::measurement_annotation_converter_test {
namespace {

using Converter = MeasurementAnnotationConverter;
using Annotations = std::vector<std::shared_ptr<Annotation>>;

// The clock of the fixture stands at this value, and the generated ids end in it, so they can be
// compared as whole strings.
constexpr std::int64_t kNow = 1714557600000;
constexpr Size2D kImage{4000, 3000};
// The image in a 1000 × 1000 view.
constexpr Rect2D kFitted{0, 125, 1000, 875};
const Paint kPaint{.color = Color{0xFF3366CC}, .strokeWidth = 3, .style = PaintStyle::stroke};

// The converter takes the time for its ids from the ambient clock, so the fixture replaces that
// with a fixed one. The order of the members matters: scoped_ is built from clock_, so clock_ has
// to be constructed before it and destroyed after it.
class MeasurementAnnotationConverterTest : public testing::Test {
 protected:
  platform::VirtualClock clock_{kNow};
  platform::ScopedClock scoped_{clock_};
};

// Gives the annotation as its concrete type, so that a test can read fields the base class lacks.
// The reference points into the object held by the shared pointer, so the list of annotations must
// outlive it.
template <class T>
const T& as(const std::shared_ptr<Annotation>& annotation) {
  const auto* typed = dynamic_cast<const T*>(annotation.get());
  EXPECT_TRUE(typed) << "the annotation is of another kind";
  return *typed;
}

void expectNear(Point2D actual, Point2D expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The drawn length is 200 × 1.5 = 300 around x = 500, so the ends lie at 350 and 650, or 0.35 and
// 0.65 of the width of 1000. Vertically the offset of the fitted rectangle comes off first: (500 -
// 125) / 750 = 0.5.
TEST_F(MeasurementAnnotationConverterTest, ALineBecomesItsEndPointsNormalisedToTheFittedImage) {
  const auto annotations = Converter::drawablesToAnnotations(
      {std::make_shared<const LineDrawable>(Point2D{500, 500}, 200, kPaint, 0, 1.5)}, kImage, kFitted);
  ASSERT_EQ(annotations.size(), 1u);
  const auto& line = as<LinearAnnotation>(annotations[0]);
  EXPECT_EQ(line.type, AnnotationType::line);
  expectNear(line.startPoint, {0.35, 0.5});
  expectNear(line.endPoint, {0.65, 0.5});
  EXPECT_EQ(line.id, "annotation_0_" + std::to_string(kNow));
  // The reference size is that of the image itself, not of the 1000 × 750 area it fills in the
  // view.
  EXPECT_EQ(line.referenceSize, kImage);
  EXPECT_EQ(line.paint, (AnnotationPaint{.color = 0xFF3366CC, .strokeWidth = 3, .style = PaintStyle::stroke}));
  EXPECT_FALSE(line.label);
  // Metadata without content is an empty object, not null.
  EXPECT_EQ(line.metadata, Json::object());
}

TEST_F(MeasurementAnnotationConverterTest, EachKindOfDrawableBecomesItsAnnotation) {
  const auto annotations = Converter::drawablesToAnnotations(
      {std::make_shared<const ArrowDrawable>(kPaint, Point2D{500, 500}, 100, std::numbers::pi / 2),
       std::make_shared<const RectangleDrawable>(kPaint, Point2D{500, 500}, Size2D{200, 150}, std::numbers::pi / 4),
       std::make_shared<const OvalDrawable>(kPaint, Point2D{250, 500}, Size2D{100, 75}, 0, 2),
       std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{0, 125}, {1000, 875}}, 5, Color{0xFF00AA00}),
       std::make_shared<const TextDrawable>(Point2D{500, 500}, TextStyle{.color = Color{0xFFAA0000}}, "Wall")},
      kImage, kFitted);
  ASSERT_EQ(annotations.size(), 5u);

  const auto& arrow = as<LinearAnnotation>(annotations[0]);
  EXPECT_EQ(arrow.type, AnnotationType::arrow);
  // A quarter turn lays the arrow along y, from 450 to 550. Less the offset of 125 and over the
  // height of 750, that gives 325 / 750 and 425 / 750. The start comes first, which keeps the
  // direction of the arrow.
  expectNear(arrow.startPoint, {0.5, 450.0 / 750 - 125.0 / 750});
  expectNear(arrow.endPoint, {0.5, 425.0 / 750});

  const auto& rectangle = as<RectangleAnnotation>(annotations[1]);
  EXPECT_EQ(rectangle.type, AnnotationType::rectangle);
  // Half the width of 200 on either side of 500 gives 400 and 600. The stored box has just four
  // sides, so the turn of 45 degrees leaves no trace in it.
  EXPECT_NEAR(rectangle.rectangle.left, 0.4, 1e-12) << "the turn is not kept: the box stays axis-aligned";
  EXPECT_NEAR(rectangle.rectangle.right, 0.6, 1e-12);
  EXPECT_NEAR(rectangle.rectangle.top, 300.0 / 750, 1e-12);
  EXPECT_NEAR(rectangle.rectangle.bottom, 450.0 / 750, 1e-12);

  const auto& oval = as<OvalAnnotation>(annotations[2]);
  // A scale of 2 makes the width 200, so the box runs from 150 to 350. Without the scale it would
  // run from 200 to 300.
  EXPECT_NEAR(oval.boundingRect.left, 0.15, 1e-12) << "the scale counts";
  EXPECT_NEAR(oval.boundingRect.right, 0.35, 1e-12);

  const auto& stroke = as<FreeformAnnotation>(annotations[3]);
  EXPECT_FALSE(stroke.isClosed);
  EXPECT_EQ(stroke.points, (std::vector<Point2D>{{0, 0}, {1, 1}}));
  EXPECT_EQ(stroke.paint, (AnnotationPaint{.color = 0xFF00AA00, .strokeWidth = 5, .style = PaintStyle::stroke}));

  // A text has no annotation kind of its own: it travels as an open freeform with a single point,
  // and the metadata type tells it from a stroke. The words are stored twice, in the label and in
  // the metadata.
  const auto& text = as<FreeformAnnotation>(annotations[4]);
  EXPECT_EQ(text.points, (std::vector<Point2D>{{0.5, 0.5}}));
  EXPECT_EQ(text.label, "Wall");
  EXPECT_EQ(text.metadata, (Json{{"type", "text"}, {"text", "Wall"}}));
  // Alpha is zero in the stored paint, with a fill of width 0. The round trip further down still
  // expects the opaque colour back, so loading has to restore the alpha.
  EXPECT_EQ(text.paint.color >> 24, 0u) << "transparent";
  EXPECT_EQ(text.paint.style, PaintStyle::fill);
  EXPECT_EQ(text.paint.strokeWidth, 0);
}

TEST_F(MeasurementAnnotationConverterTest, SkippedDrawablesKeepTheirPlaceInTheIdsAndPolygonsContinueTheCount) {
  const auto rectangle = [] {
    return std::make_shared<const RectangleDrawable>(kPaint, Point2D{500, 500}, Size2D{10, 10});
  };
  // Positions 2 and 5 hold an erase stroke and a group, which yield no annotation. The ids carry
  // the position in the input rather than in the output, hence 3 and 4 after the gap.
  const auto annotations = Converter::drawablesToAnnotations(
      {rectangle(), rectangle(), std::make_shared<const EraseDrawable>(std::vector<Point2D>{{1, 1}}, 4), rectangle(),
       rectangle(), std::make_shared<const GroupedDrawable>(DrawableList{rectangle()})},
      kImage, kFitted);
  std::vector<std::string> ids;
  for (const auto& annotation : annotations) ids.push_back(*annotation->id);
  const std::string now = std::to_string(kNow);
  EXPECT_EQ(ids, (std::vector<std::string>{"annotation_0_" + now, "annotation_1_" + now, "annotation_3_" + now,
                                           "annotation_4_" + now}));

  // Polygon ids start at the number passed in, here the 4 annotations produced above, and add the
  // position in the polygon list. The second polygon has just two points and is dropped, but it
  // still uses up 5, so the third becomes 6. The word polygon in the id keeps number 4 distinct
  // from the drawable that also ended up with 4.
  const auto polygons = Converter::polygonsToAnnotations(
      {{{0, 125}, {1000, 125}, {1000, 875}}, {{0, 125}, {10, 130}}, {{0, 125}, {500, 125}, {500, 500}, {0, 500}}},
      kImage, Color{0xFFEF4444}, kFitted, static_cast<std::int64_t>(annotations.size()));
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0]->id, "annotation_polygon_4_" + now);
  EXPECT_EQ(polygons[1]->id, "annotation_polygon_6_" + now);
  const auto& polygon = as<FreeformAnnotation>(polygons[0]);
  EXPECT_TRUE(polygon.isClosed);
  // The three corners are stored without repeating the first one; isClosed alone says that the
  // outline returns to its start.
  EXPECT_EQ(polygon.points, (std::vector<Point2D>{{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(polygon.metadata, (Json{{"type", "polygon"}}));
  EXPECT_EQ(polygon.paint, (AnnotationPaint{.color = 0xFFEF4444, .strokeWidth = 3, .style = PaintStyle::stroke}));
  EXPECT_EQ(polygon.referenceSize, kImage);
}

// With the fitted rectangle left out, the divisor is the image size and there is no offset: the
// start at 2000 - 1000 = 1000 becomes 1000 / 4000 = 0.25.
TEST_F(MeasurementAnnotationConverterTest, WithoutAFittedRectangleDrawablesAreTakenAsImagePixels) {
  const auto annotations = Converter::drawablesToAnnotations(
      {std::make_shared<const LineDrawable>(Point2D{2000, 1500}, 2000, kPaint)}, kImage);
  expectNear(as<LinearAnnotation>(annotations.at(0)).startPoint, {0.25, 0.5});
}

// One side of zero or less is enough to give an empty list, in both directions. Such a size would
// otherwise end up as a divisor on the way out.
TEST_F(MeasurementAnnotationConverterTest, AnImageWithoutAreaGivesNothing) {
  const DrawableList drawables{std::make_shared<const LineDrawable>(Point2D{1, 1}, 1)};
  EXPECT_TRUE(Converter::drawablesToAnnotations(drawables, {0, 3000}, kFitted).empty());
  EXPECT_TRUE(Converter::polygonsToAnnotations({{{0, 0}, {1, 0}, {1, 1}}}, {4000, -1}, kBlack, kFitted, 0).empty());
  const Annotations annotations{
      std::make_shared<LinearAnnotation>("l", AnnotationPaint{}, AnnotationType::line, Point2D{0, 0}, Point2D{1, 1})};
  EXPECT_TRUE(Converter::annotationsToDrawables(annotations, {4000, 0}).empty());
}

TEST_F(MeasurementAnnotationConverterTest, AnnotationsBecomeDrawablesInImagePixels) {
  const AnnotationPaint paint{.color = 0xFF112233, .strokeWidth = 4, .style = PaintStyle::stroke};
  auto closed = std::make_shared<FreeformAnnotation>(
      "0x1", paint, std::vector<Point2D>{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, true);
  // Copies the annotation itself, not the pointer, so that opening this one leaves the closed one
  // as it is.
  auto open = std::make_shared<FreeformAnnotation>(*closed);
  open->isClosed = false;
  auto text = std::make_shared<FreeformAnnotation>("0x2", AnnotationPaint{.color = 0xFFAA0000},
                                                   std::vector<Point2D>{{0.25, 0.5}}, false);
  text->label = "Door";
  text->metadata = Json{{"type", "text"}, {"text", "Door"}};
  const Annotations annotations{
      std::make_shared<LinearAnnotation>("0x3", paint, AnnotationType::arrow, Point2D{0, 0}, Point2D{0.5, 0.5}),
      std::make_shared<LinearAnnotation>("0x4", paint, AnnotationType::doubleArrow, Point2D{0, 0}, Point2D{0.5, 0}),
      std::make_shared<RectangleAnnotation>("0x5", paint, Rect2D{0.5, 0, 0.25, 0.5}),
      std::make_shared<OvalAnnotation>("0x6", paint, Rect2D{0, 0, 0.5, 0.5}),
      closed,
      open,
      text,
      std::make_shared<FreeformAnnotation>("0x7", paint, std::vector<Point2D>{}, true),
  };
  const DrawableList drawables = Converter::annotationsToDrawables(annotations, kImage);
  ASSERT_EQ(drawables.size(), 7u) << "the freeform without points gives nothing";

  // The ends (0, 0) and (0.5, 0.5) become (0, 0) and (2000, 1500) in image pixels. Their middle is
  // (1000, 750) and their distance 2500, from sides of 1500 and 2000.
  const auto* arrow = dynamic_cast<const ArrowDrawable*>(drawables[0].get());
  ASSERT_TRUE(arrow);
  expectNear(arrow->position(), {1000, 750});
  EXPECT_DOUBLE_EQ(arrow->length(), 2500);
  EXPECT_DOUBLE_EQ(arrow->rotationAngle(), std::atan2(1500.0, 2000.0));
  EXPECT_EQ(arrow->paint(), (Paint{.color = Color{0xFF112233}, .strokeWidth = 4, .style = PaintStyle::stroke}));
  EXPECT_EQ(arrow->scale(), 1);

  ASSERT_TRUE(dynamic_cast<const LineDrawable*>(drawables[1].get())) << "a double arrow loads as a plain line";

  const auto* rectangle = dynamic_cast<const RectangleDrawable*>(drawables[2].get());
  ASSERT_TRUE(rectangle);
  // The stored left edge, 0.5, lies to the right of the right edge, 0.25. The sides are not
  // swapped: 1000 - 2000 leaves a width of -1000, so code that reads a size must cope with a
  // negative one.
  EXPECT_EQ(rectangle->size(), (Size2D{-1000, 1500})) << "as stored";
  EXPECT_EQ(rectangle->position(), (Point2D{1500, 750}));

  const auto* oval = dynamic_cast<const OvalDrawable*>(drawables[3].get());
  ASSERT_TRUE(oval);
  EXPECT_EQ(oval->size(), (Size2D{2000, 1500}));

  const auto* loop = dynamic_cast<const FreeStyleDrawable*>(drawables[4].get());
  ASSERT_TRUE(loop);
  // A free-style drawable has no closed flag in what is checked here, so the loop is closed by
  // repeating its first point: four points become five. The open copy keeps its four.
  EXPECT_EQ(loop->path().size(), 5u);
  EXPECT_EQ(loop->path().back(), loop->path().front());
  EXPECT_EQ(loop->strokeWidth(), 4);
  EXPECT_EQ(loop->color(), Color{0xFF112233});
  EXPECT_EQ(dynamic_cast<const FreeStyleDrawable&>(*drawables[5]).path().size(), 4u);

  const auto* label = dynamic_cast<const TextDrawable*>(drawables[6].get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Door");
  EXPECT_EQ(label->position(), (Point2D{1000, 1500}));
  // The annotation holds a colour but no font, so size 16 and weight 700 are what the converter
  // fills in on loading.
  EXPECT_EQ(label->style().fontSize, 16);
  EXPECT_EQ(label->style().fontWeight, 700);
  EXPECT_EQ(label->style().color, Color{0xFFAA0000});
}

// The metadata alone does not make a text. Without a label the single point loads as a free-hand
// stroke, even though the metadata holds words.
TEST_F(MeasurementAnnotationConverterTest, ATextAnchorWithoutALabelIsAStroke) {
  auto anchor = std::make_shared<FreeformAnnotation>("a", AnnotationPaint{}, std::vector<Point2D>{{0.5, 0.5}}, false);
  anchor->metadata = Json{{"type", "text"}, {"text", "x"}};
  const DrawableList drawables = Converter::annotationsToDrawables({anchor}, kImage);
  ASSERT_EQ(drawables.size(), 1u);
  EXPECT_TRUE(dynamic_cast<const FreeStyleDrawable*>(drawables[0].get()));
}

// Saved as the body's records, read back as the backend returns them, placed into a view of another size.
TEST_F(MeasurementAnnotationConverterTest, ARoundTripThroughASavedResultKeepsEveryShapeOnItsImagePixels) {
  const Size2D view{1000, 1000};
  const Rect2D fitted = MeasurementScalingHelper::calculateImageRect(kImage, view);
  const TextStyle style{.fontSize = 16, .fontWeight = 700, .color = Color{0xFFAA0000}};
  // The shapes keep to what the stored form can hold: the rectangle is not turned, since its angle
  // would be lost, and the text has the size and weight that loading fills in. Scales other than 1
  // are included on purpose of the comparison below, which looks at drawn extents.
  const DrawableList drawn{
      std::make_shared<const LineDrawable>(Point2D{300, 400}, 250, kPaint, 0.3, 1.2),
      std::make_shared<const ArrowDrawable>(kPaint, Point2D{600, 300}, 120, -2.0),
      std::make_shared<const RectangleDrawable>(kPaint, Point2D{450, 520}, Size2D{210, 90}, 0, 1.5),
      std::make_shared<const OvalDrawable>(kPaint, Point2D{700, 700}, Size2D{80, 40}),
      std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{100, 200}, {130, 260}, {190, 240}}, 3,
                                                Color{0xFF00AA00}),
      std::make_shared<const TextDrawable>(Point2D{420, 610}, style, "Window"),
  };
  const Annotations saved = Converter::drawablesToAnnotations(drawn, kImage, fitted);
  Annotations loaded;
  for (const Json& record : buildAnnotationsInput(saved, "2024-05-01T10:00:00.000Z")) {
    loaded.push_back(Annotation::fromJson(record));
  }
  // Loading gives image pixels, so the drawables are fitted into the view before they can be
  // compared with the originals, which were drawn in view pixels.
  const DrawableList placed =
      MeasurementScalingHelper::scaleDrawables(Converter::annotationsToDrawables(loaded, kImage), kImage, kImage, view);
  // The checks below pair drawables by index, so a missing one has to stop the test here.
  ASSERT_EQ(placed.size(), drawn.size());

  // Saving folds the scale into the end points, so a line of length 250 at scale 1.2 comes back
  // with another pair of values for the same 300 pixels. Comparing the ends avoids that, and their
  // order also catches an arrow that was turned round.
  const auto endPoints = [](const Sized1DDrawable& d) {
    const double half = d.length() * d.scale() / 2;
    const Point2D c = d.position();
    const double dx = std::cos(d.rotationAngle()) * half, dy = std::sin(d.rotationAngle()) * half;
    return std::pair{Point2D{c.x - dx, c.y - dy}, Point2D{c.x + dx, c.y + dy}};
  };
  for (std::size_t i : {0u, 1u}) {
    SCOPED_TRACE(i);
    const auto [a, b] = endPoints(dynamic_cast<const Sized1DDrawable&>(*drawn[i]));
    const auto [c, d] = endPoints(dynamic_cast<const Sized1DDrawable&>(*placed[i]));
    expectNear(c, a, 1e-6);
    expectNear(d, b, 1e-6);
  }
  EXPECT_TRUE(dynamic_cast<const ArrowDrawable*>(placed[1].get()));
  for (std::size_t i : {2u, 3u}) {
    SCOPED_TRACE(i);
    const auto& before = dynamic_cast<const Sized2DDrawable&>(*drawn[i]);
    const auto& after = dynamic_cast<const Sized2DDrawable&>(*placed[i]);
    expectNear(after.position(), before.position(), 1e-6);
    // As with the lines, only size times scale has to agree: 210 × 1.5 = 315 wide and 90 × 1.5 =
    // 135 high.
    EXPECT_NEAR(after.size().width * after.scale(), before.size().width * before.scale(), 1e-6);
    EXPECT_NEAR(after.size().height * after.scale(), before.size().height * before.scale(), 1e-6);
  }
  const auto& stroke = dynamic_cast<const FreeStyleDrawable&>(*placed[4]);
  // The stroke was open, so no closing point may have been added on the way.
  ASSERT_EQ(stroke.path().size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    expectNear(stroke.path()[p], dynamic_cast<const FreeStyleDrawable&>(*drawn[4]).path()[p], 1e-6);
  }
  EXPECT_EQ(stroke.color(), Color{0xFF00AA00});
  const auto& text = dynamic_cast<const TextDrawable&>(*placed[5]);
  EXPECT_EQ(text.text(), "Window");
  expectNear(text.position(), {420, 610}, 1e-6);
  EXPECT_EQ(text.style().color, Color{0xFFAA0000}) << "the text keeps its colour through a save and a load";
}

}  // namespace
}  // namespace tessarel::measurement_annotation_converter_test
