#pragma once

#include "shared/src/models/annotation.h"

namespace tessarel {

// A line, arrow or double arrow between two points.
class LinearAnnotation : public Annotation {
 public:
  LinearAnnotation(std::string id, AnnotationPaint paint, AnnotationType type, Point2D startPoint, Point2D endPoint);

  // The plain wire form; the member comes from "type" (line when unknown).
  [[nodiscard]] static LinearAnnotation fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  [[nodiscard]] Json toAIAnalysisFormat() const override;
  [[nodiscard]] std::string getAIDescription() const override;
  // Start, end.
  [[nodiscard]] std::vector<Point2D> toAbsoluteCoordinates(Size2D size) const override;
  // The rectangle the two points span, normalised.
  [[nodiscard]] Rect2D getBoundingBox() const;

  Point2D startPoint;
  Point2D endPoint;
  std::optional<double> expectedLength;

 private:
  // In pixels with a reference size, else normalised.
  [[nodiscard]] double calculatePixelLength() const;
};

}  // namespace tessarel
