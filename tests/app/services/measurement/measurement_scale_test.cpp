/*
 * Checks the arithmetic underneath the measurements: reading a paper format, fitting an image into
 * a view, turning view pixels into real millimetres, and writing lengths and areas as text. The
 * fit and the paper size come together in the conversion, where the long side of the sheet is set
 * against the long side of the fitted image. Polygon area and centre are tested on their own, with
 * plain coordinates.
 */
#include "app/services/measurement/measurement_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessarel::measurement_scale_test {
namespace {

// Words are split at a space alone. A leading space therefore leaves an empty first word, and a
// tab stays part of the word, so neither input finds a format.
TEST(MeasurementScaleTest, OnlyTheFirstWordUpperCasedNamesAPaperFormat) {
  const struct {
    std::optional<std::string_view> text;
    std::optional<std::string> key;
  } cases[] = {
      {"a3", "A3"},       {"A3 landscape sheet", "A3"},
      {"a3 x", "A3"},     {"A0", "A0"},
      {"a1", "A1"},       {"A2", "A2"},
      {"A4 ", "A4"},      {"A5", {}},
      {" A3", {}},        {"", {}},
      {std::nullopt, {}}, {"Letter", {}},
      {"A3x", {}},        {"A3\tx", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(paperFormatKey(c.text), c.key);
    // The key and the size must agree on what is known: a format with a key but no size would pass
    // the line above and fail here.
    EXPECT_EQ(paperFormatSize(c.text).has_value(), c.key.has_value());
  }
  // Sizes are in millimetres with the long side first, whatever the letter case of the input.
  EXPECT_EQ(paperFormatSize("a0"), (Size2D{1189, 841}));
  EXPECT_EQ(paperFormatSize("A1"), (Size2D{841, 594}));
  EXPECT_EQ(paperFormatSize("A2"), (Size2D{594, 420}));
  EXPECT_EQ(paperFormatSize("A3"), (Size2D{420, 297}));
  EXPECT_EQ(paperFormatSize("A4"), (Size2D{297, 210}));
  EXPECT_EQ(paperFormatKeys(), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4"}));
}

TEST(MeasurementScaleTest, TheImageIsFittedIntoTheViewCentredKeepingItsAspectRatio) {
  // Rectangles are left, top, right, bottom. The smaller ratio wins: 1000 / 4000 = 0.25 gives a
  // height of 750, and the 250 left over is split into 125 above and below.
  EXPECT_EQ(computeFittedImageRect({4000, 3000}, {1000, 1000}), (Rect2D{0, 125, 1000, 875}));
  EXPECT_EQ(computeFittedImageRect({3000, 4000}, {1000, 1000}), (Rect2D{125, 0, 875, 1000}));
  EXPECT_EQ(computeFittedImageRect({400, 300}, {800, 600}), (Rect2D{0, 0, 800, 600})) << "equal ratios";
  // An image or view without area collapses to a point at the view's centre, here half of 800 ×
  // 600. A negative height is halved like any other.
  EXPECT_EQ(computeFittedImageRect({0, 300}, {800, 600}), (Rect2D{400, 300, 400, 300}));
  EXPECT_EQ(computeFittedImageRect({400, 300}, {800, -1}), (Rect2D{400, -0.5, 400, -0.5}));
}

TEST(MeasurementScaleTest, ViewPixelsBecomeRealMillimetresThroughTheImageAndTheSheetsLongSides) {
  // The fitted image is 1000 view pixels long for 420 mm of paper, so 0.42 mm each; 0.42 × 100 ×
  // 100 = 4200.
  EXPECT_DOUBLE_EQ(pixelsToMM({4000, 3000}, "A3", {1000, 1000}, 100, 100), 4200);
  EXPECT_DOUBLE_EQ(pixelsToMM({3000, 4000}, "A3", {750, 1000}, 100, 100), 4200) << "a portrait image of the sheet";
  // 420 / 2000 = 0.21 mm per view pixel, and 0.21 × 200 × 50 = 2100.
  EXPECT_DOUBLE_EQ(pixelsToMM({4000, 3000}, "a3 plan", {2000, 1500}, 200, 50), 2100);
  // An unknown or absent format yields 0 and not an error, so a caller has to tell that apart from
  // a true length of zero.
  EXPECT_EQ(pixelsToMM({4000, 3000}, "A5", {1000, 1000}, 100, 100), 0);
  EXPECT_EQ(pixelsToMM({4000, 3000}, std::nullopt, {1000, 1000}, 100, 100), 0);
}

// The raw value picks the unit and the decimals, and rounding comes after. So 999.96 mm still gets
// three decimals and reads "1.000 m", while 1000 gets two. Likewise 3047 mm is 9.997 feet, below
// ten, and reads "10.00 ft". Exact halves go up: 1125 mm is 1.125 m and becomes "1.13 m".
TEST(MeasurementScaleTest, LengthsAndAreasAreWrittenInTheUnitChosenBeforeRounding) {
  const std::optional<std::string_view> metric = "metric";
  const struct {
    double value;
    std::optional<std::string_view> system;
    bool area;
    const char* text;
  } cases[] = {
      {99.4, metric, false, "99 mm"},
      {99.6, metric, false, "100 mm"},
      {100, metric, false, "0.100 m"},
      {999.96, metric, false, "1.000 m"},
      {1000, metric, false, "1.00 m"},
      {4200, metric, false, "4.20 m"},
      {4200, std::nullopt, false, "4.20 m"},
      {125, "metric", false, "0.125 m"},
      {1125, "none", false, "1.13 m"},
      {3048, "imperial", false, "10.0 ft"},
      {3047, "Imperial", false, "10.00 ft"},
      {304.8, "IMPERIAL", false, "1.00 ft"},
      {300, "imperial", false, "11.8 in"},
      {25.4, "imperial", false, "1.0 in"},
      {9999, metric, true, "9999 mm²"},
      {10000, metric, true, "0.01 m²"},
      {2500000, metric, true, "2.50 m²"},
      {125000, metric, true, "0.13 m²"},
      {10 * 92903.04, "imperial", true, "10.0 sqft"},
      {92903.04, "imperial", true, "1.00 sqft"},
      {1000, "imperial", true, "0.01 sqft"},
      {1, "imperial", true, "0.00 sqft"},
      {std::numeric_limits<double>::quiet_NaN(), metric, false, "NaN mm"},
      {std::numeric_limits<double>::infinity(), metric, false, "Infinity m"},
      {std::numeric_limits<double>::infinity(), metric, true, "Infinity m²"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.area ? formatArea(c.system, c.value) : formatMeasurement(c.system, c.value), c.text);
  }
  // The imperial formatters can also be called directly, without naming a system.
  EXPECT_EQ(formatImperialLengthFromMM(3047), "10.00 ft");
  EXPECT_EQ(formatImperialAreaFromMM2(92903.04), "1.00 sqft");
}

TEST(MeasurementScaleTest, StoredLengthsAreFeetOnlyInTheImperialSystem) {
  EXPECT_DOUBLE_EQ(linearMeasurementValueForSystem("imperial", 304.8), 1);
  EXPECT_DOUBLE_EQ(linearMeasurementValueForSystem("IMPERIAL", 304.8), 1);
  EXPECT_EQ(linearMeasurementValueForSystem("metric", 304.8), 304.8);
  // Case is ignored but spaces are not trimmed, so this text is not imperial and the millimetres
  // come back unchanged.
  EXPECT_EQ(linearMeasurementValueForSystem(" imperial", 304.8), 304.8);
  EXPECT_EQ(linearMeasurementValueForSystem(std::nullopt, 304.8), 304.8);
}

TEST(MeasurementScaleTest, AreasIgnoreOrientationAndLabelsSitOnTheMeanOfTheVertices) {
  // The same corners in both directions: the signed sum changes its sign with the direction, and
  // the result must not.
  const std::vector<Point2D> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Point2D> reversed(square.rbegin(), square.rend());
  EXPECT_EQ(shoelaceArea(square), 100);
  EXPECT_EQ(shoelaceArea(reversed), 100);
  EXPECT_EQ(shoelaceArea({{0, 0}, {10, 10}}), 0);
  EXPECT_EQ(shoelaceArea({{0, 0}, {10, 0}, {0, 10}, {10, 10}}), 0) << "a bow tie's halves cancel";

  // With no vertices there is nothing to divide by, so the origin is returned.
  EXPECT_EQ(polygonCentroid({}), (Point2D{0, 0}));
  const Point2D centroid = polygonCentroid({{0, 0}, {10, 0}, {0, 10}});
  EXPECT_NEAR(centroid.x, 10.0 / 3, 1e-12);
  EXPECT_NEAR(centroid.y, 10.0 / 3, 1e-12);
}

}  // namespace
}  // namespace tessarel::measurement_scale_test
