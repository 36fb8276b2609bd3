/*
 * Turns shapes on the canvas into annotations stored as fractions of the image, and back again. On
 * the way out one Frame is chosen for the call, convertDrawable tests a drawable's concrete type
 * and normalises its points, and withReferenceSize then stamps the image size on the result. On
 * the way in convertAnnotation multiplies the fractions by the given size and builds the matching
 * drawable. Both convert item by item inside a try block, so the output can be shorter than the
 * input and positions in the two lists need not match.
 */
#include "app/services/measurement/measurement_annotation_converter.h"

#include <cmath>
#include <string>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "platform/async/clock.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

namespace {

using Annotations = std::vector<std::shared_ptr<Annotation>>;

constexpr double kPolygonStrokeWidth = 3;
// A saved text keeps neither its font size nor its weight, so a loaded one gets these two values.
constexpr double kTextFontSize = 16;
constexpr int kTextFontWeight = 700;

// Where view points land in normalised image coordinates.
struct Frame {
  Point2D offset;
  Size2D size;

  // With offset (10, 20) and size 200 by 100, the point (110, 70) gives (0.5, 0.5). Nothing is
  // clamped, so a shape that overhangs the image keeps its form.
  [[nodiscard]] Point2D normalize(Point2D point) const {
    return {(point.x - offset.x) / size.width, (point.y - offset.y) / size.height};
  }
};

// The three public conversions return an empty list when this is false. A NaN side fails the
// comparison and counts as no area.
bool hasArea(Size2D size) { return size.width > 0 && size.height > 0; }

AnnotationPaint annotationPaint(const Paint& paint) {
  return {.color = paint.color.argb, .strokeWidth = static_cast<float>(paint.strokeWidth), .style = paint.style};
}

Paint canvasPaint(const AnnotationPaint& paint) {
  return Paint{.color = Color{paint.color}, .strokeWidth = paint.strokeWidth, .style = paint.style};
}

// The index keeps the ids of one call distinct, even when several drawables are converted within
// the same millisecond.
std::string annotationId(std::size_t index, std::int64_t millis) {
  return "annotation_" + std::to_string(index) + "_" + std::to_string(millis);
}

template <class T>
std::shared_ptr<T> withReferenceSize(std::shared_ptr<T> annotation, Size2D imageSize) {
  annotation->referenceSize = imageSize;
  return annotation;
}

// The drawable has a centre, a length and an angle, the annotation two ends. Half the scaled
// length is laid out on either side of the centre: centre (100, 50), length 40, scale 1 and angle
// 0 give (80, 50) and (120, 50). The start lies behind the centre and the end ahead of it, an
// order convertAnnotation needs to recover an arrow's direction.
std::shared_ptr<Annotation> convertLinear(const Sized1DDrawable& drawable, const Paint& paint, AnnotationType type,
                                          const std::string& id, const Frame& frame) {
  const double half = drawable.length() * drawable.scale() / 2;
  const Point2D d{std::cos(drawable.rotationAngle()) * half, std::sin(drawable.rotationAngle()) * half};
  const Point2D centre = drawable.position();
  return std::make_shared<LinearAnnotation>(id, annotationPaint(paint), type,
                                            frame.normalize({centre.x - d.x, centre.y - d.y}),
                                            frame.normalize({centre.x + d.x, centre.y + d.y}));
}

// The rotation is not kept: the saved box is axis-aligned.
Rect2D normalizedBox(const Sized2DDrawable& drawable, const Frame& frame) {
  // The position is the centre, so the box reaches half the scaled size to each side. A negative
  // width is not corrected and gives a left edge greater than the right one.
  const Point2D centre = drawable.position();
  const double width = drawable.size().width * drawable.scale();
  const double height = drawable.size().height * drawable.scale();
  const Point2D topLeft = frame.normalize({centre.x - width / 2, centre.y - height / 2});
  const Point2D bottomRight = frame.normalize({centre.x + width / 2, centre.y + height / 2});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Tries the concrete types one after another; null means that nothing is stored for the drawable,
// and drawablesToAnnotations drops it. Lines and arrows share convertLinear and differ only in the
// type passed.
std::shared_ptr<Annotation> convertDrawable(const Drawable& drawable, std::size_t index, const Frame& frame) {
  const std::string id = annotationId(index, platform::Clock::current().wallMillis());
  if (const auto* line = dynamic_cast<const LineDrawable*>(&drawable)) {
    return convertLinear(*line, line->paint(), AnnotationType::line, id, frame);
  }
  if (const auto* arrow = dynamic_cast<const ArrowDrawable*>(&drawable)) {
    return convertLinear(*arrow, arrow->paint(), AnnotationType::arrow, id, frame);
  }
  if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(&drawable)) {
    return std::make_shared<RectangleAnnotation>(id, annotationPaint(rectangle->paint()),
                                                 normalizedBox(*rectangle, frame));
  }
  if (const auto* oval = dynamic_cast<const OvalDrawable*>(&drawable)) {
    return std::make_shared<OvalAnnotation>(id, annotationPaint(oval->paint()), normalizedBox(*oval, frame));
  }
  if (const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(&drawable)) {
    if (stroke->path().empty()) return nullptr;
    std::vector<Point2D> points;
    points.reserve(stroke->path().size());
    for (const Point2D& point : stroke->path()) points.push_back(frame.normalize(point));
    const AnnotationPaint paint{.color = stroke->color().argb,
                                .strokeWidth = static_cast<float>(stroke->strokeWidth()),
                                .style = PaintStyle::stroke};
    // Stored as open even when its ends meet. A polygon's loop that was loaded and is saved again
    // already holds its first point twice, so it comes back as a loop without the closed flag.
    return std::make_shared<FreeformAnnotation>(id, paint, std::move(points), false);
  }
  if (const auto* text = dynamic_cast<const TextDrawable*>(&drawable)) {
    // Transparent, but with the text's colour in its other channels: reading an annotation makes every paint
    // opaque, which then gives back the text's colour.
    const AnnotationPaint paint{
        .color = text->style().color.value_or(kBlack).argb & 0x00FFFFFFu, .strokeWidth = 0, .style = PaintStyle::fill};
    auto annotation =
        std::make_shared<FreeformAnnotation>(id, paint, std::vector<Point2D>{frame.normalize(text->position())}, false);
    // convertAnnotation takes a freeform for a text only when it finds both this label and the
    // type "text" in the metadata. With either missing, the anchor would load as a stroke of one
    // point.
    annotation->label = text->text();
    annotation->metadata = Json{{"type", "text"}, {"text", text->text()}};
    return annotation;
  }
  return nullptr;
}

// Undoes Frame::normalize for a frame at (0, 0) with this size: (0.5, 0.5) at 200 by 100 is (100,
// 50).
Point2D absolute(Point2D point, Size2D size) { return {point.x * size.width, point.y * size.height}; }

// A type that is missing or not a string reads as none; testing is_string first keeps get from
// throwing.
std::optional<std::string> metadataType(const Annotation& annotation) {
  const Json* type = findValue(annotation.metadata, "type");
  return type && type->is_string() ? std::optional<std::string>(type->get<std::string>()) : std::nullopt;
}

DrawablePtr convertAnnotation(const Annotation& annotation, Size2D size) {
  const Paint paint = canvasPaint(annotation.paint);
  if (const auto* linear = dynamic_cast<const LinearAnnotation*>(&annotation)) {
    // The reverse of convertLinear: the ends (80, 50) and (120, 50) give the middle (100, 50),
    // length 40 and angle 0. The angle runs from start to end, so swapping the two would turn an
    // arrow round.
    const Point2D a = absolute(linear->startPoint, size);
    const Point2D b = absolute(linear->endPoint, size);
    const Point2D middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (linear->type == AnnotationType::arrow)
      return std::make_shared<const ArrowDrawable>(paint, middle, length, angle);
    return std::make_shared<const LineDrawable>(middle, length, paint, angle);
  }
  // Returns centre and extent, as the drawables take them. Left 0.6 and right 0.2 at a width of
  // 100 give the edges 60 and 20, an extent of -40 and the centre 60 - 20 = 40, so the centre is
  // right for either sign.
  const auto box = [&size](const Rect2D& rect) {
    const Point2D topLeft = absolute({rect.left, rect.top}, size);
    const Point2D bottomRight = absolute({rect.right, rect.bottom}, size);
    // As stored: a box saved right to left keeps its negative width.
    const Size2D extent{bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    return std::pair{Point2D{topLeft.x + extent.width / 2, topLeft.y + extent.height / 2}, extent};
  };
  if (const auto* rectangle = dynamic_cast<const RectangleAnnotation*>(&annotation)) {
    const auto [centre, extent] = box(rectangle->rectangle);
    return std::make_shared<const RectangleDrawable>(paint, centre, extent);
  }
  if (const auto* oval = dynamic_cast<const OvalAnnotation*>(&annotation)) {
    const auto [centre, extent] = box(oval->boundingRect);
    return std::make_shared<const OvalDrawable>(paint, centre, extent);
  }
  if (const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation)) {
    // The front() calls below need at least one point.
    if (freeform->points.empty()) return nullptr;
    if (metadataType(annotation) == "text" && freeform->label) {
      // Setting the top byte restores what convertDrawable cleared: 0xFFF44336 is saved as
      // 0x00F44336 and comes back as 0xFFF44336.
      const TextStyle style{.fontSize = kTextFontSize,
                            .fontWeight = kTextFontWeight,
                            .color = Color{annotation.paint.color | 0xFF000000u}};
      return std::make_shared<const TextDrawable>(absolute(freeform->points.front(), size), style, *freeform->label);
    }
    std::vector<Point2D> path;
    path.reserve(freeform->points.size() + 1);
    for (const Point2D& point : freeform->points) path.push_back(absolute(point, size));
    // The loop is closed by repeating the first point, for which the extra place was reserved; a
    // triangle becomes a path of four points. The copy is exact, so rebuildMeasurementEntries
    // finds the ends closer than 0.001 and treats the stroke as a polygon's fill.
    if (freeform->isClosed && path.size() > 2) path.push_back(path.front());
    return std::make_shared<const FreeStyleDrawable>(std::move(path), annotation.paint.strokeWidth,
                                                     Color{annotation.paint.color});
  }
  return nullptr;
}

}  // namespace

Annotations MeasurementAnnotationConverter::drawablesToAnnotations(const DrawableList& drawables, Size2D imageSize,
                                                                   std::optional<Rect2D> fittedImageRect) {
  Annotations annotations;
  if (!hasArea(imageSize)) return annotations;
  // Chosen once, so the shapes of one call share the same reference. The fitted rectangle only
  // decides how points are normalised; the reference size stamped below is the image's own.
  const Frame frame =
      fittedImageRect
          ? Frame{{fittedImageRect->left, fittedImageRect->top},
                  {fittedImageRect->right - fittedImageRect->left, fittedImageRect->bottom - fittedImageRect->top}}
          : Frame{{0, 0}, imageSize};
  for (std::size_t index = 0; index < drawables.size(); ++index) {
    try {
      if (auto annotation = convertDrawable(*drawables[index], index, frame)) {
        annotations.push_back(withReferenceSize(std::move(annotation), imageSize));
      }
    } catch (const std::exception&) {
      // Only this drawable is lost.
    }
  }
  return annotations;
}

Annotations MeasurementAnnotationConverter::polygonsToAnnotations(const std::vector<std::vector<Point2D>>& polygons,
                                                                  Size2D imageSize, Color color, Rect2D fittedImageRect,
                                                                  std::int64_t startIndex) {
  Annotations annotations;
  if (!hasArea(imageSize)) return annotations;
  const std::int64_t millis = platform::Clock::current().wallMillis();
  const Frame frame{{fittedImageRect.left, fittedImageRect.top},
                    {fittedImageRect.right - fittedImageRect.left, fittedImageRect.bottom - fittedImageRect.top}};
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    // Fewer than three vertices enclose nothing. The number in the id still comes from the
    // position in the input: with startIndex 5 and the second of three polygons skipped, the ids
    // carry 5 and 7.
    if (polygons[i].size() <= 2) continue;
    std::vector<Point2D> points;
    points.reserve(polygons[i].size());
    for (const Point2D& vertex : polygons[i]) points.push_back(frame.normalize(vertex));
    const AnnotationPaint paint{
        .color = color.argb, .strokeWidth = static_cast<float>(kPolygonStrokeWidth), .style = PaintStyle::stroke};
    // Marked closed, so convertAnnotation adds the closing point on loading; the vertices
    // themselves are stored as given.
    auto annotation = std::make_shared<FreeformAnnotation>(
        "annotation_polygon_" + std::to_string(startIndex + static_cast<std::int64_t>(i)) + "_" +
            std::to_string(millis),
        paint, std::move(points), true);
    annotation->metadata = Json{{"type", "polygon"}};
    annotations.push_back(withReferenceSize(std::move(annotation), imageSize));
  }
  return annotations;
}

DrawableList MeasurementAnnotationConverter::annotationsToDrawables(const Annotations& annotations, Size2D size) {
  DrawableList drawables;
  if (!hasArea(size)) return drawables;
  for (const auto& annotation : annotations) {
    if (!annotation) continue;
    try {
      if (auto drawable = convertAnnotation(*annotation, size)) drawables.push_back(std::move(drawable));
    } catch (const std::exception&) {
      // Only this annotation is lost.
    }
  }
  return drawables;
}

}  // namespace tessarel
