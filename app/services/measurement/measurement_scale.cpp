/*
 * Converts lengths in a chain: view pixels become image pixels through the fitted rectangle, image
 * pixels become paper millimetres through the ratio of the long sides, and the scale denominator
 * makes those real. The paper lookups share one table search. The formatters take millimetres or
 * square millimetres and hand over to the imperial variants first. Nothing here keeps state, so
 * the calls need no order.
 */
#include "app/services/measurement/measurement_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shared/src/models/model_text.h"
#include "shared/src/models/units.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

struct PaperFormat {
  std::string_view key;
  Size2D size;
};

// The array's count must match its entries: a larger one would leave a blank key that an empty
// text matches.
constexpr std::array<PaperFormat, 5> kPaperFormats{
    {{"A0", {1189, 841}}, {"A1", {841, 594}}, {"A2", {594, 420}}, {"A3", {420, 297}}, {"A4", {297, 210}}}};

// Without a blank, find gives npos and substr keeps the whole text, so "a4" and "a4 plain" both
// give "A4". The result points into the constant table and stays valid for the whole run.
const PaperFormat* findPaperFormat(std::optional<std::string_view> text) {
  if (!text) return nullptr;
  const std::string key = upperText(text->substr(0, text->find(' ')));
  for (const PaperFormat& format : kPaperFormats) {
    if (format.key == key) return &format;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> paperFormatKey(std::optional<std::string_view> paperFormat) {
  const PaperFormat* format = findPaperFormat(paperFormat);
  return format ? std::optional<std::string>(format->key) : std::nullopt;
}

std::vector<std::string> paperFormatKeys() {
  std::vector<std::string> keys;
  for (const PaperFormat& format : kPaperFormats) keys.emplace_back(format.key);
  return keys;
}

std::optional<Size2D> paperFormatSize(std::optional<std::string_view> paperFormat) {
  const PaperFormat* format = findPaperFormat(paperFormat);
  return format ? std::optional<Size2D>(format->size) : std::nullopt;
}

Rect2D computeFittedImageRect(Size2D imageSize, Size2D viewSize) {
  double width = 0;
  double height = 0;
  if (imageSize.width > 0 && imageSize.height > 0 && viewSize.width > 0 && viewSize.height > 0) {
    // A view relatively wider than the image is limited by its height, else by its width. An image
    // of 4000 x 3000 in a view of 1000 x 600 (1.67 against 1.33) gets height 600 and width 800, so
    // it lies from x 100 to 900.
    if (viewSize.width / viewSize.height > imageSize.width / imageSize.height) {
      height = viewSize.height;
      width = imageSize.width * viewSize.height / imageSize.height;
    } else {
      width = viewSize.width;
      height = imageSize.height * viewSize.width / imageSize.width;
    }
  }
  const double left = (viewSize.width - width) / 2;
  const double top = (viewSize.height - height) / 2;
  return {left, top, left + width, top + height};
}

double pixelsToMM(Size2D imageSize, std::optional<std::string_view> paperFormat, Size2D viewSize, double pixels,
                  double scaleDenominator) {
  const Rect2D fitted = computeFittedImageRect(imageSize, viewSize);
  // The width ratio serves both axes because the fit keeps the aspect ratio. With that image and
  // view, 100 view pixels are 500 image pixels; on A3 that is 500 * 420 / 4000 = 52.5 mm of paper,
  // and 5250 mm at 1:100.
  const double imagePixels = pixels * (imageSize.width / (fitted.right - fitted.left));
  const auto paper = paperFormatSize(paperFormat);
  if (!paper) return 0;
  const double paperLongSide = std::max(paper->width, paper->height);
  const double imageLongSide = std::max(imageSize.width, imageSize.height);
  return imagePixels * (paperLongSide / imageLongSide) * scaleDenominator;
}

std::string formatMeasurement(std::optional<std::string_view> unitSystem, double mm) {
  if (isImperialUnitSystemName(unitSystem)) return formatImperialLengthFromMM(mm);
  // Rounding can reach the next unit's range without changing the format: 999.6 mm reads "1.000 m"
  // and 99.6 mm reads "100 mm".
  if (mm >= 1000) return formatFixed(mm / kMillimetresPerMetre, 2) + " m";
  if (mm >= 100) return formatFixed(mm / kMillimetresPerMetre, 3) + " m";
  return formatFixed(mm, 0) + " mm";
}

std::string formatImperialLengthFromMM(double mm) {
  const double feet = mm / kMillimetresPerFoot;
  if (feet >= 10) return formatFixed(feet, 1) + " ft";
  if (feet >= 1) return formatFixed(feet, 2) + " ft";
  return formatFixed(mm / kMillimetresPerInch, 1) + " in";
}

std::string formatArea(std::optional<std::string_view> unitSystem, double mm2) {
  if (isImperialUnitSystemName(unitSystem)) return formatImperialAreaFromMM2(mm2);
  const double squareMetres = mm2 / kSquareMillimetresPerSquareMetre;
  if (squareMetres >= 0.01) return formatFixed(squareMetres, 2) + " m²";
  return formatFixed(mm2, 0) + " mm²";
}

std::string formatImperialAreaFromMM2(double mm2) {
  const double squareFeet = mm2 / kSquareMillimetresPerSquareFoot;
  // The number of decimals is also chosen before rounding, so 9.999 reads "10.00 sqft" while 10
  // reads "10.0 sqft".
  return formatFixed(squareFeet, squareFeet >= 10 ? 1 : 2) + " sqft";
}

// Stays in feet below one foot, where the text changes to inches: 152.4 mm gives 0.5.
double linearMeasurementValueForSystem(std::optional<std::string_view> unitSystem, double mm) {
  return isImperialUnitSystemName(unitSystem) ? mm / kMillimetresPerFoot : mm;
}

double shoelaceArea(const std::vector<Point2D>& points) {
  if (points.size() < 3) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2D& a = points[i];
    // The modulo joins the last point to the first, so callers need not repeat it. The corners
    // (0,0), (4,0), (4,3), (0,3) add 0 + 12 + 12 + 0 = 24, an area of 12; the opposite direction
    // adds up to -24, hence the absolute value.
    const Point2D& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return std::abs(sum) / 2;
}

// A first point repeated at the end counts twice and pulls the mean: (0,0), (6,0), (0,6) give
// (2,2), with (0,0) again (1.5,1.5).
Point2D polygonCentroid(const std::vector<Point2D>& points) {
  if (points.empty()) return {0, 0};
  Point2D sum;
  for (const Point2D& point : points) {
    sum.x += point.x;
    sum.y += point.y;
  }
  const auto count = static_cast<double>(points.size());
  return {sum.x / count, sum.y / count};
}

}  // namespace tessarel
