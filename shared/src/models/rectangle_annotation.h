#pragma once

#include "shared/src/models/annotation.h"

namespace tessarel {

// An axis-aligned rectangle; it always holds the rectangle member, whatever "type" says.
class RectangleAnnotation : public Annotation {
 public:
  RectangleAnnotation(std::string id, AnnotationPaint paint, Rect2D rectangle);

  [[nodiscard]] static RectangleAnnotation fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  [[nodiscard]] Json toAIAnalysisFormat() const override;
  [[nodiscard]] std::string getAIDescription() const override;
  // Top-left, top-right, bottom-left, bottom-right.
  [[nodiscard]] std::vector<Point2D> toAbsoluteCoordinates(Size2D size) const override;

  Rect2D rectangle;
  std::optional<double> expectedWidth;
  std::optional<double> expectedHeight;
};

}  // namespace tessarel
