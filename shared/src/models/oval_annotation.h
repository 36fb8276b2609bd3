#pragma once

#include "shared/src/models/annotation.h"

namespace tessarel {

// An ellipse inscribed in a rectangle; it always holds the oval member, whatever "type" says.
class OvalAnnotation : public Annotation {
 public:
  OvalAnnotation(std::string id, AnnotationPaint paint, Rect2D boundingRect);

  [[nodiscard]] static OvalAnnotation fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  [[nodiscard]] Json toAIAnalysisFormat() const override;
  [[nodiscard]] std::string getAIDescription() const override;
  // The four corners of the bounding rectangle as a rectangle gives them, then its centre.
  [[nodiscard]] std::vector<Point2D> toAbsoluteCoordinates(Size2D size) const override;

  Rect2D boundingRect;
  std::optional<double> expectedRadius;
};

}  // namespace tessarel
