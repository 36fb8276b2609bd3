/*
 * Converts drawn annotations into the JSON records and request bodies for saving a measurement
 * result, and picks stored results by source and age. Each annotation is first classified as a
 * line, rectangle, polygon or freeform, and what cannot be measured is left out of the
 * measurements. DefaultNames then numbers the rest in list order, so the order of the annotations
 * decides which name a custom name replaces. Sizes are computed in real millimetres from
 * normalised points, and converted to the unit system's units only when they are written.
 */
#include "app/services/measurement/measurement_result_body.h"

#include <algorithm>
#include <cmath>

#include "app/services/measurement/measurement_scale.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/rectangle_annotation.h"
#include "shared/src/models/units.h"

namespace tessarel {

namespace {

using Annotations = std::vector<std::shared_ptr<Annotation>>;

constexpr double kClosingGapPixels = 30;
constexpr std::int64_t kConfidence = 100;

enum class Measurable { none, line, rectangle, polygon, freeform };

// Whether a freeform counts as closed beside its flag: the measurements also close a small gap, the label
// names do not.
enum class Closing { flagOnly, flagOrGap };

bool isPolygon(const Annotation& annotation) {
  // The string check must come before get_ref, which throws when the value has another type.
  const Json* type = findValue(annotation.metadata, "type");
  return type && type->is_string() && type->get_ref<const std::string&>() == "polygon";
}

Measurable classify(const Annotation& annotation, Size2D imageSize, Closing closing) {
  if (const auto* linear = dynamic_cast<const LinearAnnotation*>(&annotation)) {
    return linear->type == AnnotationType::line ? Measurable::line : Measurable::none;
  }
  if (dynamic_cast<const RectangleAnnotation*>(&annotation)) return Measurable::rectangle;
  const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation);
  if (!freeform || freeform->points.size() <= 2) return Measurable::none;
  // The gap is measured in image pixels, not in normalised units. On a 1000 by 800 image, ends at
  // (0.10, 0.10) and (0.12, 0.12) are 20 and 16 pixels apart, about 25.6 in all, so the shape
  // counts as closed.
  bool closed = freeform->isClosed;
  if (!closed && closing == Closing::flagOrGap) {
    const Point2D first = freeform->points.front();
    const Point2D last = freeform->points.back();
    closed =
        std::hypot((first.x - last.x) * imageSize.width, (first.y - last.y) * imageSize.height) <= kClosingGapPixels;
  }
  if (!closed) return Measurable::none;
  return isPolygon(annotation) ? Measurable::polygon : Measurable::freeform;
}

// The running counts behind the default names.
class DefaultNames {
 public:
  // Polygons and freeforms share one count: a polygon, a freeform and another polygon become
  // "Polygon 1", "Freeform 2" and "Polygon 3". Callers must skip Measurable::none first, since it
  // would take a freeform's name and number.
  std::string next(Measurable kind) {
    switch (kind) {
      case Measurable::line:
        return "Line " + std::to_string(++lines_);
      case Measurable::rectangle:
        return "Rectangle " + std::to_string(++rectangles_);
      case Measurable::polygon:
        return "Polygon " + std::to_string(++areas_);
      default:
        return "Freeform " + std::to_string(++areas_);
    }
  }

 private:
  int lines_ = 0;
  int rectangles_ = 0;
  int areas_ = 0;
};

// Real millimetres of normalised steps on the image at the drawing scale.
struct RealScale {
  Size2D image;
  double millimetresPerPixel;  // paper millimetres per image pixel times the scale denominator

  // The absolute value makes the result independent of the direction in which the shape was drawn.
  [[nodiscard]] double extentX(double dx) const { return std::abs(dx) * image.width * millimetresPerPixel; }
  [[nodiscard]] double extentY(double dy) const { return std::abs(dy) * image.height * millimetresPerPixel; }
  [[nodiscard]] double length(Point2D from, Point2D to) const {
    return std::hypot(extentX(to.x - from.x), extentY(to.y - from.y));
  }
  // The points are brought to pixels before the area is taken, as x and y are normalised by
  // different sides. The factor applies twice because it is a length ratio: 1000 square pixels at
  // 10 mm per pixel are 100000 square millimetres.
  [[nodiscard]] double areaMM2(const std::vector<Point2D>& points) const {
    std::vector<Point2D> pixels;
    pixels.reserve(points.size());
    for (const Point2D& point : points) pixels.push_back({point.x * image.width, point.y * image.height});
    return shoelaceArea(pixels) * millimetresPerPixel * millimetresPerPixel;
  }
};

Json record(std::string_view type, std::string_view description, double value, std::string_view unit,
            const std::string& name) {
  return {{"type", type}, {"description", description}, {"value", value}, {"unit", unit}, {"name", name}};
}

void finish(Json& record, const std::string& timestamp) {
  record["confidence"] = kConfidence;
  record["createdAt"] = timestamp;
  record["updatedAt"] = timestamp;
}

}  // namespace

Json buildAnnotationsInput(const Annotations& annotations, const std::string& timestamp) {
  Json records = Json::array();
  for (const auto& annotation : annotations) {
    if (!annotation) continue;
    Json entry = Json::object();
    // Only an id that starts with "0x" is passed on; with another id, or none, the entry has no
    // "id" key at all.
    if (annotation->id && annotation->id->starts_with("0x")) entry["id"] = *annotation->id;
    entry["type"] = annotation->type.toJson();
    entry["label"] = annotation->label ? Json(*annotation->label) : Json(nullptr);
    // The whole annotation goes in as JSON text, a string value and not a nested object.
    entry["metadata"] = annotation->toJson().dump();
    entry["createdAt"] = timestamp;
    entry["updatedAt"] = timestamp;
    records.push_back(std::move(entry));
  }
  return records;
}

Json buildMeasurementsInput(const Annotations& annotations, const MeasurementNames& customNames, Size2D imageSize,
                            const std::string& timestamp, std::optional<std::string_view> paperFormat,
                            std::optional<double> scaleDenominator, std::optional<std::string_view> unitSystem) {
  Json records = Json::array();
  const auto paper = paperFormatSize(paperFormat);
  // Without a scale or a known paper size no real length exists, so the result is an empty array
  // and not an error.
  if (!scaleDenominator || !paper) return records;
  const double imageLongSide = std::max(imageSize.width, imageSize.height);
  if (imageLongSide <= 0) return records;
  // Long side is set against long side, so the sheet's orientation does not matter; the image is
  // taken to span the whole sheet. A 420 mm side over 2100 pixels at a denominator of 50 gives 420
  // / 2100 * 50 = 10 real millimetres per pixel.
  const RealScale scale{imageSize, std::max(paper->width, paper->height) / imageLongSide * *scaleDenominator};
  const bool imperial = isImperialUnitSystemName(unitSystem);
  const double areaDivisor = imperial ? kSquareMillimetresPerSquareFoot : kSquareMillimetresPerSquareMetre;
  const std::string_view areaUnit = imperial ? "sqft" : "m2";
  const auto linear = [unitSystem](double mm) { return linearMeasurementValueForSystem(unitSystem, mm); };

  DefaultNames names;
  for (const auto& annotation : annotations) {
    if (!annotation) continue;
    const Measurable kind = classify(*annotation, imageSize, Closing::flagOrGap);
    if (kind == Measurable::none) continue;
    // The number is used up even when a custom name replaces it, so renaming one shape does not
    // renumber those after it.
    const std::string defaultName = names.next(kind);
    const auto custom = customNames.find(defaultName);
    const std::string& name = custom != customNames.end() ? custom->second : defaultName;
    Json entry;
    if (kind == Measurable::line) {
      // The static casts in these branches rely on classify, which has already established the
      // type by dynamic_cast.
      const auto& line = static_cast<const LinearAnnotation&>(*annotation);
      entry = record("linear", "Length measurement", linear(scale.length(line.startPoint, line.endPoint)),
                     imperial ? "ft" : "mm", name);
    } else if (kind == Measurable::rectangle) {
      const Rect2D& box = static_cast<const RectangleAnnotation&>(*annotation).rectangle;
      const double width = scale.extentX(box.right - box.left);
      const double height = scale.extentY(box.bottom - box.top);
      // The area is taken while both sides are still in millimetres: 2000 by 3000 is 6000000,
      // which the metric divisor turns into 6 square metres.
      const double area = width * height / areaDivisor;
      entry = record("area", "Area measurement", area, areaUnit, name);
      entry["width"] = linear(width);
      entry["height"] = linear(height);
      entry["area"] = area;
    } else {
      const auto& points = static_cast<const FreeformAnnotation&>(*annotation).points;
      const double area = scale.areaMM2(points) / areaDivisor;
      Json edges = Json::array();
      double perimeter = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        // The index wraps, so the last edge joins the last point to the first: four points give
        // four edges. For a freeform closed by its small gap, that edge is the gap itself.
        const double edge = scale.length(points[i], points[(i + 1) % points.size()]);
        // The sum stays in millimetres and is converted once at the end, apart from the converted
        // edge lengths.
        perimeter += edge;
        edges.push_back(linear(edge));
      }
      entry = record("area", kind == Measurable::polygon ? "Polygon area measurement" : "Freeform area measurement",
                     area, areaUnit, name);
      entry["area"] = area;
      entry["perimeter"] = linear(perimeter);
      entry["edgeLengths"] = std::move(edges);
    }
    finish(entry, timestamp);
    records.push_back(std::move(entry));
  }
  return records;
}

namespace {

void addScaleReference(Json& body, std::optional<double> scaleDenominator) {
  if (!scaleDenominator) return;
  body["scaleReferenceDetected"] = true;
  // Rounded to a whole number, with halves away from zero: 49.6 is written as "1:50" and 2.5 as
  // "1:3".
  body["scaleReferenceValue"] = "1:" + std::to_string(static_cast<std::int64_t>(std::llround(*scaleDenominator)));
  body["scaleReferenceType"] = "drawing_scale";
}

std::int64_t sortKey(const ImageMeasurementResult& result) {
  // A result without a creation time counts as the epoch, so it sorts behind any result created
  // after 1970.
  return result.createdAt ? result.createdAt->microsecondsSinceEpoch() : 0;
}

}  // namespace

Json buildNewResultBody(const MeasurementSavePayload& payload, std::optional<double> scaleDenominator,
                        const MeasurementResultOwner& owner) {
  Json body = Json::object();
  body["method"] = "manual_drawing";
  body["source"] = "drawing_tool";
  body["annotations"] = payload.annotations;
  // A new body leaves the key out when there are no measurements, whereas an update carries the
  // array even when it is empty.
  if (!payload.measurements.empty()) body["measurements"] = payload.measurements;
  addScaleReference(body, scaleDenominator);
  // The PDF page takes precedence when both ids are set; with neither, the body names no owner.
  if (owner.pdfPageId) {
    body["pdfPage"] = Json{{"id", *owner.pdfPageId}};
    body["pdfPageId"] = *owner.pdfPageId;
  } else if (owner.imageId) {
    body["assessmentImage"] = Json{{"id", *owner.imageId}};
  }
  return body;
}

Json buildResultUpdateBody(const MeasurementSavePayload& payload, std::optional<double> scaleDenominator) {
  Json body = Json::object();
  body["annotations"] = payload.annotations;
  body["measurements"] = payload.measurements;
  addScaleReference(body, scaleDenominator);
  return body;
}

std::vector<std::shared_ptr<ImageMeasurementResult>> resultsBySourceNewestFirst(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results, std::string_view source) {
  std::vector<std::shared_ptr<ImageMeasurementResult>> matching;
  for (const auto& result : results) {
    if (result && result->source == source) matching.push_back(result);
  }
  // The stable sort keeps the incoming order among results with equal times, so the choice of the
  // latest one is repeatable.
  std::ranges::stable_sort(matching, [](const auto& a, const auto& b) { return sortKey(*a) > sortKey(*b); });
  return matching;
}

std::shared_ptr<ImageMeasurementResult> latestBySource(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results, std::string_view source) {
  std::vector<std::shared_ptr<ImageMeasurementResult>> matching = resultsBySourceNewestFirst(results, source);
  return matching.empty() ? nullptr : matching.front();
}

MeasurementNames customNamesFromLabels(const Annotations& annotations) {
  MeasurementNames labels;
  DefaultNames names;
  for (const auto& annotation : annotations) {
    if (!annotation) continue;
    // The empty image size is never read here, because flagOnly skips the gap test.
    const Measurable kind = classify(*annotation, {}, Closing::flagOnly);
    if (kind == Measurable::none) continue;
    const std::string name = names.next(kind);
    if (annotation->label && !annotation->label->empty()) labels[name] = *annotation->label;
  }
  return labels;
}

}  // namespace tessarel
