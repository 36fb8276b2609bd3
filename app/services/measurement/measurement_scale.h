#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The one source of real lengths and areas measured on photos and drawing pages, and of their texts. A photo or
// page image shows one whole sheet of a paper format with a drawing at 1:N; the image's long side spans the
// sheet's long side, whatever the orientation of either. Real lengths are millimetres and areas square
// millimetres until they are written. None of these functions throws; inputs that are not finite give results
// and texts ("NaN", "Infinity") that are not either.

inline constexpr double kMillimetresPerFoot = 304.8;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kSquareMillimetresPerSquareFoot = 92903.04;
inline constexpr double kMillimetresPerMetre = 1000;
inline constexpr double kSquareMillimetresPerSquareMetre = 1000000;

// "A0" to "A4" from the text's first word (up to the first blank), upper-cased: "a3 x" is A3, " A3" and "A5" are
// none.
[[nodiscard]] std::optional<std::string> paperFormatKey(std::optional<std::string_view> paperFormat);
// "A0" to "A4", largest first: every format of the table.
[[nodiscard]] std::vector<std::string> paperFormatKeys();
// The format's size in millimetres, the long side as its width.
[[nodiscard]] std::optional<Size2D> paperFormatSize(std::optional<std::string_view> paperFormat);

// Where an image drawn with "contain" fit lies, centred, in a view: left, top, right, bottom. A side that is zero
// or negative in either size gives a rectangle of no size at the view's centre.
[[nodiscard]] Rect2D computeFittedImageRect(Size2D imageSize, Size2D viewSize);

// A length in view pixels as real millimetres at 1:`scaleDenominator`; 0 for a paper format without a size. An
// image or view with a side of no length gives a value that is not finite: callers convert only once both are
// laid out.
[[nodiscard]] double pixelsToMM(Size2D imageSize, std::optional<std::string_view> paperFormat, Size2D viewSize,
                                double pixels, double scaleDenominator);

// "4.20 m", "0.100 m", "99 mm", or in the imperial system feet or inches. The unit is chosen before rounding.
[[nodiscard]] std::string formatMeasurement(std::optional<std::string_view> unitSystem, double mm);
// "10.0 ft", "1.00 ft" or "11.8 in": decimal feet or decimal inches, never both.
[[nodiscard]] std::string formatImperialLengthFromMM(double mm);
// "2.50 m²" from 0.01 m² on, "9999 mm²" below, or square feet in the imperial system.
[[nodiscard]] std::string formatArea(std::optional<std::string_view> unitSystem, double mm2);
// "10.0 sqft" from 10 on, "1.00 sqft" below, down to "0.00 sqft".
[[nodiscard]] std::string formatImperialAreaFromMM2(double mm2);
// The number stored for a length: feet in the imperial system, else millimetres unchanged.
[[nodiscard]] double linearMeasurementValueForSystem(std::optional<std::string_view> unitSystem, double mm);

// The polygon's area in the square of its points' unit, never negative; 0 below three points. A self-crossing
// polygon gives the absolute value of its signed sum.
[[nodiscard]] double shoelaceArea(const std::vector<Point2D>& points);
// The mean of the vertices (not the centre of gravity), (0, 0) for none: where area labels sit.
[[nodiscard]] Point2D polygonCentroid(const std::vector<Point2D>& points);

}  // namespace tessarel
