/*
 * Checks how drawn annotations become measurement records and annotation records, as JSON. The
 * helpers at the top build annotations whose coordinates are fractions of the image, and the tests
 * pass them through one wrapper that fixes the image, the time and an A3 sheet at 1:100, so a
 * changed result comes from the annotation, the unit system or the names. Later tests call the
 * builders directly to drop the scale, to read an annotation record back, and to feed names taken
 * from labels into the measurements. Expected lengths follow from 10.5 mm of real length per image
 * pixel.
 */
#include "app/services/measurement/measurement_result_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::measurement_result_body_test {
namespace {

using Annotations = std::vector<std::shared_ptr<Annotation>>;

// The long sides set the scale: 420 mm / 4000 pixels = 0.105 mm, and times 100 that is 10.5 mm in
// reality. The same factor serves the height, so 3000 pixels stand for 315 mm of paper and not for
// the sheet's 297.
constexpr Size2D kImage{4000, 3000};  // on A3: 0.105 mm of paper per pixel
const std::string kNow = "2024-05-01T10:00:00.000Z";
const AnnotationPaint kMeasurementResultBodyPaint{.color = 0xFF2563EB, .strokeWidth = 3, .style = PaintStyle::stroke};

// The default id has the form of an id made by the client, which the annotation records leave out.
// Tests that look at the id pass their own.
std::shared_ptr<Annotation> measurementResultBodyLine(Point2D from, Point2D to,
                                                      AnnotationType type = AnnotationType::line,
                                                      std::string id = "annotation_0_1") {
  return std::make_shared<LinearAnnotation>(std::move(id), kMeasurementResultBodyPaint, type, from, to);
}

std::shared_ptr<Annotation> measurementResultBodyRectangle(Rect2D box) {
  return std::make_shared<RectangleAnnotation>("r", kMeasurementResultBodyPaint, box);
}

// The two flags are independent: closed is a property of the shape itself, while polygon just sets
// the metadata type, which decides between the names "Polygon" and "Freeform".
std::shared_ptr<Annotation> freeform(std::vector<Point2D> points, bool closed, bool polygon,
                                     std::optional<std::string> label = {}) {
  auto annotation = std::make_shared<FreeformAnnotation>("f", kMeasurementResultBodyPaint, std::move(points), closed);
  if (polygon) annotation->metadata = Json{{"type", "polygon"}};
  annotation->label = std::move(label);
  return annotation;
}

// Equal fractions of unequal image sides, so on the image this is a rectangle. That lets the edge
// checks tell a horizontal edge from a vertical one.
const std::vector<Point2D> kSquare{{0, 0}, {0.25, 0}, {0.25, 0.25}, {0, 0.25}};

Json measure(const Annotations& annotations, std::optional<std::string_view> system = {},
             const MeasurementNames& names = {}) {
  return buildMeasurementsInput(annotations, names, kImage, kNow, "A3", 100, system);
}

// Returns the keys in the order the object yields them. The expected lists are not alphabetical,
// so these comparisons also fix the order in which the fields are written.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> result;
  for (const auto& item : object.items()) result.push_back(item.key());
  return result;
}

// A record without a name, or with one that is not a string, makes get throw, so the test fails
// instead of skipping the record.
std::vector<std::string> names(const Json& records) {
  std::vector<std::string> result;
  for (const Json& record : records) result.push_back(record["name"].get<std::string>());
  return result;
}

TEST(MeasurementResultBodyTest, ALineIsARealLengthInMillimetresOrFeet) {
  // The fractions are scaled per axis before the length is taken: 0.3 × 4000 and 0.4 × 3000 are
  // both 1200 pixels, or 12600 mm each, so the line is √2 × 12600 ≈ 17819 mm long.
  const Annotations annotations{measurementResultBodyLine({0.1, 0.2}, {0.4, 0.6})};
  const Json metric = measure(annotations).at(0);
  EXPECT_EQ(keys(metric), (std::vector<std::string>{"type", "description", "value", "unit", "name", "confidence",
                                                    "createdAt", "updatedAt"}));
  EXPECT_EQ(metric["type"], "linear");
  EXPECT_EQ(metric["description"], "Length measurement");
  EXPECT_NEAR(metric["value"].get<double>(), std::sqrt(2.0) * 12600, 1e-6);
  EXPECT_EQ(metric["unit"], "mm");
  EXPECT_EQ(metric["name"], "Line 1");
  // The JSON comparison with 100 would also accept 100.0, so the integer type is checked
  // separately.
  EXPECT_TRUE(metric["confidence"].is_number_integer());
  EXPECT_EQ(metric["confidence"], 100);
  EXPECT_EQ(metric["createdAt"], kNow);
  EXPECT_EQ(metric["updatedAt"], kNow);

  // The capital letter is deliberate input: the system's name is matched without regard to case.
  const Json imperial = measure(annotations, "Imperial").at(0);
  EXPECT_NEAR(imperial["value"].get<double>(), std::sqrt(2.0) * 12600 / 304.8, 1e-9);
  // A rounded figure written out by hand, which does not depend on the formula in the check above.
  EXPECT_NEAR(imperial["value"].get<double>(), 58.46, 0.005);
  EXPECT_EQ(imperial["unit"], "ft");
}

TEST(MeasurementResultBodyTest, ARectangleIsARealAreaWithItsSides) {
  // Half of each side is 2000 × 1500 pixels, so 21 m × 15.75 m = 330.75 m².
  const Annotations annotations{measurementResultBodyRectangle({0, 0, 0.5, 0.5})};
  const Json metric = measure(annotations).at(0);
  EXPECT_EQ(keys(metric), (std::vector<std::string>{"type", "description", "value", "unit", "name", "width", "height",
                                                    "area", "confidence", "createdAt", "updatedAt"}));
  EXPECT_EQ(metric["type"], "area");
  EXPECT_EQ(metric["description"], "Area measurement");
  EXPECT_NEAR(metric["value"].get<double>(), 330.75, 1e-9);
  EXPECT_EQ(metric["area"], metric["value"]);
  // The unit belongs to the value and the area. The sides of the same record stay in millimetres,
  // as the next two checks show.
  EXPECT_EQ(metric["unit"], "m2");
  EXPECT_NEAR(metric["width"].get<double>(), 21000, 1e-9);
  EXPECT_NEAR(metric["height"].get<double>(), 15750, 1e-9);
  EXPECT_EQ(metric["name"], "Rectangle 1");

  // In imperial the area is in square feet and the sides are in feet: 21000 / 304.8 ≈ 68.90.
  const Json imperial = measure(annotations, "imperial").at(0);
  EXPECT_NEAR(imperial["value"].get<double>(), 3560.16, 0.005);
  EXPECT_EQ(imperial["unit"], "sqft");
  EXPECT_NEAR(imperial["width"].get<double>(), 68.90, 0.005);
  EXPECT_NEAR(imperial["height"].get<double>(), 51.67, 0.005);

  const Json reversed = measure({measurementResultBodyRectangle({0.5, 0.5, 0, 0})}).at(0);
  EXPECT_NEAR(reversed["value"].get<double>(), 330.75, 1e-9) << "sides are lengths, whatever the corners' order";
}

TEST(MeasurementResultBodyTest, AClosedShapeIsAnAreaWithItsPerimeterAndEveryEdge) {
  // The same points are measured twice in this test, first as a polygon and then as a plain
  // freeform, to show that the description and the name differ while the geometry is treated
  // alike.
  const Json polygon = measure({freeform(kSquare, true, true)}).at(0);
  EXPECT_EQ(keys(polygon),
            (std::vector<std::string>{"type", "description", "value", "unit", "name", "area", "perimeter",
                                      "edgeLengths", "confidence", "createdAt", "updatedAt"}));
  EXPECT_EQ(polygon["description"], "Polygon area measurement");
  EXPECT_EQ(polygon["name"], "Polygon 1");
  // 1000 × 750 pixels: 10500 × 7875 mm.
  EXPECT_NEAR(polygon["value"].get<double>(), 10.5 * 7.875, 1e-9);
  // The perimeter includes the closing edge: 2 × 18375 = 36750 mm. Without that edge it would be
  // 28875.
  EXPECT_NEAR(polygon["perimeter"].get<double>(), 2 * (10500 + 7875), 1e-9);
  // An assertion that stops the test, because the lines below index into the array. Four points
  // give four edges, as the closing one is listed too.
  ASSERT_EQ(polygon["edgeLengths"].size(), 4u);
  EXPECT_NEAR(polygon["edgeLengths"][0].get<double>(), 10500, 1e-9);
  EXPECT_NEAR(polygon["edgeLengths"][3].get<double>(), 7875, 1e-9) << "the last point back to the first";

  const Json imperial = measure({freeform(kSquare, true, false)}, "imperial").at(0);
  EXPECT_EQ(imperial["description"], "Freeform area measurement");
  EXPECT_EQ(imperial["name"], "Freeform 1");
  // 92903.04 is 304.8 × 304.8, the square millimetres in a square foot.
  EXPECT_NEAR(imperial["value"].get<double>(), 10500 * 7875 / 92903.04, 1e-9);
  EXPECT_NEAR(imperial["perimeter"].get<double>(), 2 * (10500 + 7875) / 304.8, 1e-9);
  EXPECT_NEAR(imperial["edgeLengths"][0].get<double>(), 10500 / 304.8, 1e-9);
}

TEST(MeasurementResultBodyTest, AnOpenFreeformCountsAsClosedWithinThirtyImagePixels) {
  // The last point lies to the right of the first by the given number of image pixels. Dividing by
  // 4000, the image width, turns the pixels into a fraction, so the gap is purely horizontal.
  const auto open = [](double gapPixels) {
    return freeform({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1 + gapPixels / 4000, 0.1}}, false, false);
  };
  // A gap of 25 pixels is measured and one of 31 is not. The shape keeps its own closed flag at
  // false, so the decision rests on the gap alone.
  const Json near = measure({open(25)});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]["name"], "Freeform 1");
  // The short way from the last point back to the first counts as an edge of its own, here 25
  // pixels long.
  EXPECT_EQ(near[0]["edgeLengths"].size(), 4u);
  EXPECT_TRUE(measure({open(31)}).empty());
}

TEST(MeasurementResultBodyTest, WhatMeasuresNothingGetsNoRecordAndTakesNoName) {
  // Text is stored as a freeform with a single point and is told apart by its metadata type. Its
  // label does not earn it a record.
  auto text = freeform({{0.5, 0.5}}, false, false, "Door");
  text->metadata = Json{{"type", "text"}, {"text", "Door"}};
  const Annotations annotations{measurementResultBodyLine({0, 0}, {1, 1}, AnnotationType::arrow),
                                measurementResultBodyLine({0, 0}, {1, 1}, AnnotationType::doubleArrow),
                                std::make_shared<OvalAnnotation>("o", kMeasurementResultBodyPaint, Rect2D{0, 0, 1, 1}),
                                text,
                                freeform({{0, 0}, {0.5, 0.5}}, true, true),
                                freeform({{0, 0}, {0.5, 0}, {0.5, 0.5}}, false, false),
                                measurementResultBodyLine({0, 0}, {1, 0})};
  EXPECT_EQ(names(measure(annotations)), (std::vector<std::string>{"Line 1"}));
}

TEST(MeasurementResultBodyTest, DefaultNamesCountLinesRectanglesAndAreasApartInListOrder) {
  // Lines and rectangles each have their own counter, while polygons and freeforms share one. The
  // three areas therefore become Polygon 1, Freeform 2 and Polygon 3.
  const Annotations annotations{measurementResultBodyRectangle({0, 0, 0.1, 0.1}),
                                measurementResultBodyRectangle({0, 0, 0.2, 0.2}),
                                measurementResultBodyLine({0, 0}, {1, 0}),
                                freeform(kSquare, true, true),
                                freeform(kSquare, true, false),
                                freeform(kSquare, true, true),
                                measurementResultBodyLine({0, 0}, {0, 1})};
  EXPECT_EQ(names(measure(annotations)), (std::vector<std::string>{"Rectangle 1", "Rectangle 2", "Line 1", "Polygon 1",
                                                                   "Freeform 2", "Polygon 3", "Line 2"}));
  EXPECT_EQ(names(measure(annotations, {}, {{"Line 1", "North wall"}, {"Polygon 3", "Floor"}})),
            (std::vector<std::string>{"Rectangle 1", "Rectangle 2", "North wall", "Polygon 1", "Freeform 2", "Floor",
                                      "Line 2"}));
}

TEST(MeasurementResultBodyTest, WithoutAKnownScaleThereAreNoMeasurementsButStillEveryAnnotation) {
  const Annotations annotations{measurementResultBodyLine({0, 0}, {1, 0}),
                                measurementResultBodyRectangle({0, 0, 1, 1})};
  // Each row spoils one input and keeps the others usable, so each condition is shown to be enough
  // by itself to prevent measuring.
  const struct {
    const char* name;
    std::optional<std::string_view> paper;
    std::optional<double> denominator;
    Size2D image;
  } cases[] = {{"no scale", "A3", std::nullopt, kImage},
               {"no paper format", std::nullopt, 100, kImage},
               {"a format without a size", "A5", 100, kImage},
               {"an image without a side", "A3", 100, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result has to be an empty array. A JSON null would not compare equal to it.
    EXPECT_EQ(buildMeasurementsInput(annotations, {}, c.image, kNow, c.paper, c.denominator, {}), Json::array());
    // Annotation records need neither scale nor image, so both annotations are still there.
    EXPECT_EQ(buildAnnotationsInput(annotations, kNow).size(), 2u);
  }
}

TEST(MeasurementResultBodyTest, AnAnnotationRecordCarriesItsWholeFormAndOnlyABackendId) {
  // An id starting with 0x is passed on, whereas the id of the second annotation has the client's
  // own form and its key is left out altogether.
  auto labelled = measurementResultBodyLine({0.1, 0.2}, {0.3, 0.4}, AnnotationType::line, "0x1f");
  labelled->label = "Wall";
  const Annotations annotations{
      labelled, measurementResultBodyLine({0, 0}, {1, 1}, AnnotationType::doubleArrow, "annotation_3_17")};
  const Json records = buildAnnotationsInput(annotations, kNow);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(keys(records[0]), (std::vector<std::string>{"id", "type", "label", "metadata", "createdAt", "updatedAt"}));
  EXPECT_EQ(records[0]["id"], "0x1f");
  EXPECT_EQ(records[0]["type"], "AnnotationType.line");
  EXPECT_EQ(records[0]["label"], "Wall");
  // The metadata field is a string that itself holds JSON, so it is parsed before comparing. It
  // carries the full annotation, not just the annotation's own metadata.
  EXPECT_EQ(Json::parse(records[0]["metadata"].get<std::string>()), labelled->toJson());
  EXPECT_EQ(records[0]["createdAt"], kNow);
  EXPECT_EQ(keys(records[1]), (std::vector<std::string>{"type", "label", "metadata", "createdAt", "updatedAt"}))
      << "an id the client made is not sent";
  EXPECT_EQ(records[1]["type"], "AnnotationType.doubleArrow");
  // The label key is present even without a label, with null as its value.
  EXPECT_TRUE(records[1]["label"].is_null());

  // A record can be fed straight back to the reader, which recovers the id and the label from it.
  const auto readBack = Annotation::fromJson(records[0]);
  EXPECT_EQ(readBack->id, "0x1f");
  EXPECT_EQ(readBack->label, "Wall");
}

TEST(MeasurementResultBodyTest, LabelsNameTheMeasurementsOfClosedShapesLinesAndRectangles) {
  // The oval and the arrow carry labels but get no measurement, so their labels must not appear
  // among the names.
  auto oval = std::make_shared<OvalAnnotation>("o", kMeasurementResultBodyPaint, Rect2D{0, 0, 1, 1});
  oval->label = "Round window";
  auto arrow = measurementResultBodyLine({0, 0}, {1, 1}, AnnotationType::arrow);
  arrow->label = "North";
  auto named = measurementResultBodyLine({0, 0}, {1, 0});
  named->label = "Ridge";
  auto blank = measurementResultBodyLine({0, 0}, {0, 1});
  blank->label = "";
  auto nearlyClosed = freeform({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.1}}, false, false, "Open");
  const Annotations annotations{oval,
                                arrow,
                                named,
                                blank,
                                nearlyClosed,
                                freeform(kSquare, true, true, "Floor"),
                                measurementResultBodyRectangle({0, 0, 1, 1})};
  EXPECT_EQ(customNamesFromLabels(annotations), (MeasurementNames{{"Line 1", "Ridge"}, {"Polygon 1", "Floor"}}));
  EXPECT_EQ(names(measure(annotations, {}, customNamesFromLabels(annotations))),
            (std::vector<std::string>{"Ridge", "Line 2", "Freeform 1", "Polygon 2", "Rectangle 1"}))
      << "a freeform closed only by its gap is measured, which moves the area count the labels were named by";
}

}  // namespace
}  // namespace tessarel::measurement_result_body_test
