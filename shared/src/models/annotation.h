#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/annotation_type.h"
#include "shared/src/models/base_model.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kAnnotationMetadataUnreadableLog = "Failed to parse annotation metadata: ";

enum class PaintStyle { fill, stroke };

// How a shape is drawn; only these three values are kept.
struct AnnotationPaint {
  std::uint32_t color = 0xFF000000;  // ARGB, alpha in the top byte; always opaque once read
  float strokeWidth = 1;
  PaintStyle style = PaintStyle::stroke;
  bool operator==(const AnnotationPaint&) const = default;
};

// One shape drawn on a photo or a rendered PDF page to measure something. Positions are fractions of the
// image's width and height; pixels come only from `referenceSize`.
class Annotation : public BaseModel {
 public:
  // The kind that "type" names, from the plain wire form or from a stored record whose "metadata" text holds
  // the wire form; the stored record's "id", when it has that key, replaces the one in the text. A text that
  // cannot be read is logged and the outer object is read instead. Throws JsonTypeError or DateFormatError
  // when the object lacks or mistypes what its kind requires.
  [[nodiscard]] static std::unique_ptr<Annotation> fromJson(const Json& object);

  // Each kind's toJson writes the wire form: "id", "type", the kind's own keys, "unit", "referenceSize", "label",
  // "metadata", "paint" (none written as null), then the dates when set; its toMap the same keys with their
  // in-memory values, every date key present (annotation_fields.h).

  // The measured values and a one-line description for the agent, in a fixed key order.
  [[nodiscard]] virtual Json toAIAnalysisFormat() const = 0;
  [[nodiscard]] virtual std::string getAIDescription() const = 0;
  // The shape's defining points scaled to an image of `size`.
  [[nodiscard]] virtual std::vector<Point2D> toAbsoluteCoordinates(Size2D size) const = 0;

  AnnotationType type;
  AnnotationPaint paint;
  std::optional<std::string> label;
  Json metadata = Json::object();       // carried through unchanged; the drawing tools keep their marks here
  std::optional<std::string> unit;      // the unit of the expected values
  std::optional<Size2D> referenceSize;  // pixel size of the image the shape was drawn on

 protected:
  Annotation(std::string id, AnnotationPaint paint, AnnotationType type);

  // Pixels per normalised unit: the reference size, else 1.
  [[nodiscard]] double scaleX() const;
  [[nodiscard]] double scaleY() const;
  // `unit`, or the fallback.
  [[nodiscard]] std::string unitOr(std::string_view fallback) const;
  // " labeled \"Wall\"", or "" without a label.
  [[nodiscard]] std::string labelPart() const;
  // The label as JSON, null when none.
  [[nodiscard]] Json labelJson() const;

  // The description's numbers: one decimal with ties away from zero, or truncated to a whole number.
  [[nodiscard]] static std::string fixed(double value);
  [[nodiscard]] static std::string fixedOrUnknown(const std::optional<double>& value);
  [[nodiscard]] static std::string whole(double value);
};

}  // namespace tessarel
