/*
 * Checks the measurements and descriptions that line, rectangle, oval and freeform annotations
 * derive from normalised coordinates. A reference size scales them to pixels; without one the
 * normalised numbers are used as they are. getAIDescription gives the sentence and
 * toAIAnalysisFormat the JSON, and the tests pin both, including key order and rounding. Most
 * coordinates are binary fractions such as 0.25, which lets many results be compared exactly.
 */
#include <gtest/gtest.h>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::annotation_geometry_test {
namespace {

// The line is horizontal and half the width long, so its length depends on the reference width
// alone.
LinearAnnotation line(AnnotationType type) {
  return LinearAnnotation("l", AnnotationPaint{}, type, Point2D{0.25, 0.5}, Point2D{0.75, 0.5});
}

// Keeps the order of writing, so comparing the result checks the sequence of keys as well as their
// presence.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> result;
  for (const auto& item : object.items()) result.push_back(item.key());
  return result;
}

TEST(AnnotationGeometryTest, ALineIsDescribedInPixelsOfItsReferenceSize) {
  LinearAnnotation annotation = line(AnnotationType::line);
  // Worked through: x runs from 0.25 * 800 = 200 to 0.75 * 800 = 600, y is 0.5 * 600 = 300, and
  // the length is 400.
  annotation.referenceSize = Size2D{800, 600};
  const std::string body = "Linear measurement between two points from (200, 300) to (600, 300), pixel distance: 400.0";
  EXPECT_EQ(annotation.getAIDescription(), body);
  EXPECT_EQ(annotation.toAIAnalysisFormat()["length"].dump(), "400.0");

  annotation.expectedLength = 2.4;
  annotation.unit = "m";
  EXPECT_EQ(annotation.getAIDescription(), body + " (expected: 2.4 m)");
  annotation.label = "Wall";
  EXPECT_EQ(annotation.getAIDescription(), body + " (expected: 2.4 m) labeled \"Wall\"");
  // An expectation without a unit is described in "units", whereas the analysis JSON in the next
  // test reports "pixels" for a missing unit.
  annotation.unit.reset();
  EXPECT_EQ(annotation.getAIDescription(), body + " (expected: 2.4 units) labeled \"Wall\"");
}

TEST(AnnotationGeometryTest, ALineWithoutReferenceSizeUsesNormalisedValues) {
  const LinearAnnotation annotation = line(AnnotationType::arrow);
  // Coordinates are cut to whole numbers, not rounded: 0.75 prints as 0. The length keeps one
  // decimal, so it still reads 0.5.
  EXPECT_EQ(annotation.getAIDescription(),
            "Directional measurement with arrow from (0, 0) to (0, 0), pixel distance: 0.5");
  const Json analysis = annotation.toAIAnalysisFormat();
  // Unset values keep their keys and are written as null, so a reader can rely on a fixed set of
  // keys.
  EXPECT_EQ(keys(analysis), (std::vector<std::string>{"type", "annotationType", "startPoint", "endPoint", "length",
                                                      "expectedLength", "unit", "label", "description"}));
  EXPECT_EQ(
      analysis.dump(),
      R"({"type":"linear","annotationType":"Arrow","startPoint":{"x":0.25,"y":0.5},"endPoint":{"x":0.75,"y":0.5},)"
      R"("length":0.5,"expectedLength":null,"unit":"pixels","label":null,"description":")" +
          annotation.getAIDescription() + "\"}");
  EXPECT_EQ(annotation.getBoundingBox(), (Rect2D{0.25, 0.5, 0.75, 0.5}));
  EXPECT_EQ(annotation.toAbsoluteCoordinates({100, 10}), (std::vector<Point2D>{{25, 5}, {75, 5}}));
  EXPECT_EQ(line(AnnotationType::doubleArrow).toAIAnalysisFormat()["annotationType"], "Double Arrow");
}

TEST(AnnotationGeometryTest, ARectangleGivesItsDimensionsAndAQuestionMarkForAMissingExpectation) {
  RectangleAnnotation annotation("r", AnnotationPaint{}, Rect2D{0.25, 0.25, 0.75, 0.5});
  annotation.referenceSize = Size2D{80, 60};
  annotation.expectedWidth = 3.5;
  // With 80 x 60 the sides are 0.5 * 80 = 40 and 0.25 * 60 = 15, giving an area of 600. The
  // missing expected height shows as "?" instead of suppressing the whole expectation.
  EXPECT_EQ(annotation.getAIDescription(),
            "Rectangle from (20, 15) to (60, 30), dimensions: 40.0 x 15.0 pixels, area: 600.0 sq pixels "
            "(expected: 3.5 x ? units)");
  const Json analysis = annotation.toAIAnalysisFormat();
  EXPECT_EQ(keys(analysis),
            (std::vector<std::string>{"type", "annotationType", "topLeft", "topRight", "bottomLeft", "bottomRight",
                                      "width", "height", "pixelWidth", "pixelHeight", "area", "expectedWidth",
                                      "expectedHeight", "unit", "label", "description"}));
  EXPECT_EQ(analysis["type"], "rectangular");
  // The units are mixed in one object: width stays normalised, while pixelHeight and area are
  // scaled.
  EXPECT_EQ(analysis["width"], 0.5);
  EXPECT_EQ(analysis["pixelHeight"], 15.0);
  EXPECT_EQ(analysis["area"], 600.0);
  EXPECT_EQ(analysis["expectedHeight"], nullptr);
  // The corners come in the order top left, top right, bottom left, bottom right, which is not a
  // walk around the outline.
  EXPECT_EQ(annotation.toAbsoluteCoordinates({4, 4}), (std::vector<Point2D>{{1, 1}, {3, 1}, {1, 2}, {3, 2}}));
}

TEST(AnnotationGeometryTest, AReversedRectangleKeepsItsNegativeWidth) {
  RectangleAnnotation annotation("r", AnnotationPaint{}, Rect2D{0.75, 0.25, 0.25, 0.5});
  const Json analysis = annotation.toAIAnalysisFormat();
  // Left and right are not swapped: 0.25 - 0.75 = -0.5, and times the height 0.25 this gives an
  // area of -0.125.
  EXPECT_EQ(analysis["width"], -0.5);
  EXPECT_EQ(analysis["area"], -0.125);
}

TEST(AnnotationGeometryTest, AnOvalGivesItsCentreRadiiAndArea) {
  OvalAnnotation annotation("o", AnnotationPaint{}, Rect2D{0.25, 0.25, 0.75, 0.75});
  annotation.referenceSize = Size2D{80, 60};
  annotation.expectedRadius = 1.25;
  annotation.unit = "m";
  // The radii are 0.25 * 80 = 20 and 0.25 * 60 = 15. The expected radius 1.25 is an exact tie and
  // prints as 1.3, so ties go away from zero.
  EXPECT_EQ(annotation.getAIDescription(),
            "Oval centered at (40, 30) with radii 20.0 x 15.0 pixels, area: 942.5 sq pixels (expected radius: 1.3 m)");
  const Json analysis = annotation.toAIAnalysisFormat();
  EXPECT_EQ(keys(analysis), (std::vector<std::string>{"type", "annotationType", "center", "boundingBox", "radiusX",
                                                      "radiusY", "pixelRadiusX", "pixelRadiusY", "averageRadius",
                                                      "area", "expectedRadius", "unit", "label", "description"}));
  EXPECT_EQ(analysis["averageRadius"], 0.25);
  EXPECT_EQ(analysis["center"].dump(), R"({"x":0.5,"y":0.5})");
  // The area uses 3.14159 and not a fuller value of pi; the comparison is tight enough to notice
  // the difference.
  EXPECT_DOUBLE_EQ(analysis["area"].get<double>(), 3.14159 * 20 * 15);
  // The centre, 0.5 * 4 = 2 on both axes, is the last of the five points.
  EXPECT_EQ(annotation.toAbsoluteCoordinates({4, 4}).back(), (Point2D{2, 2}));
  EXPECT_EQ(annotation.toAbsoluteCoordinates({4, 4}).size(), 5u);
}

TEST(AnnotationGeometryTest, AClosedSquareHasPerimeterAndAreaWithTiesRoundedAway) {
  FreeformAnnotation annotation("f", AnnotationPaint{}, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, true);
  // The closing edge counts: four sides of 0.5 make 2.0, not 1.5. The area 0.25 is a tie shown as
  // 0.3, and the box corner (0.5, 0.5) is cut to (0, 0).
  EXPECT_EQ(annotation.getAIDescription(),
            "Freeform path with 4 points, closed shape, perimeter: 2.0 pixels, area: 0.3 sq pixels, "
            "bounding box: (0, 0) to (0, 0)");
  const Json analysis = annotation.toAIAnalysisFormat();
  EXPECT_EQ(keys(analysis), (std::vector<std::string>{"type", "annotationType", "points", "pointCount", "isClosed",
                                                      "perimeter", "pixelPerimeter", "area", "expectedPerimeter",
                                                      "expectedArea", "unit", "label", "description"}));
  EXPECT_EQ(analysis["perimeter"], 2.0);
  EXPECT_EQ(analysis["area"], 0.25);
  EXPECT_EQ(analysis["pointCount"], 4);
}

TEST(AnnotationGeometryTest, AnOpenPathScalesItsPerimeterByTheWidthAlone) {
  FreeformAnnotation annotation("f", AnnotationPaint{}, {{0, 0}, {0.5, 0}, {0.5, 0.5}}, false);
  annotation.referenceSize = Size2D{800, 600};
  annotation.expectedPerimeter = 3;
  annotation.label = "Path";
  const Json analysis = annotation.toAIAnalysisFormat();
  // The normalised perimeter 0.5 + 0.5 = 1.0 is multiplied by 800. Scaling the vertical part by
  // 600 would give 700 instead.
  EXPECT_EQ(analysis["pixelPerimeter"].dump(), "800.0");
  // An open path has no area: the analysis says 0.0 and the sentence leaves it out.
  EXPECT_EQ(analysis["area"], 0.0);
  EXPECT_EQ(annotation.getAIDescription(),
            "Freeform path with 3 points, open shape, perimeter: 800.0 pixels, bounding box: (0, 0) to (400, 300) "
            "(expected perimeter: 3.0, area: ? units) labeled \"Path\"");
}

TEST(AnnotationGeometryTest, DegenerateFreeformShapes) {
  FreeformAnnotation two("f", AnnotationPaint{}, {{0, 0}, {0.3, 0.4}}, true);
  EXPECT_EQ(two.toAIAnalysisFormat()["area"], 0.0);
  // The length is sqrt(0.09 + 0.16) = 0.5. Although the path is marked closed, the way back is not
  // added for two points.
  EXPECT_DOUBLE_EQ(two.toAIAnalysisFormat()["perimeter"].get<double>(), 0.5);

  FreeformAnnotation none("f", AnnotationPaint{}, {}, false);
  // With no points there is no minimum or maximum to take, so the default rectangle is returned.
  EXPECT_EQ(none.getBoundingBox(), Rect2D{});
  EXPECT_EQ(none.toAIAnalysisFormat()["perimeter"], 0.0);
  EXPECT_EQ(none.toAIAnalysisFormat()["pointCount"], 0);

  // Clockwise points give a negative shoelace sum; the area is its size.
  FreeformAnnotation clockwise("f", AnnotationPaint{}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
  EXPECT_EQ(clockwise.toAIAnalysisFormat()["area"], 1.0);
  EXPECT_EQ(clockwise.getBoundingBox(), (Rect2D{0, 0, 1, 1}));
}

}  // namespace
}  // namespace tessarel::annotation_geometry_test
