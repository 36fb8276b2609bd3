#pragma once

#include "shared/src/models/annotation.h"

namespace tessarel {

// A path through points in drawing order: an open polyline, or a polygon when closed.
class FreeformAnnotation : public Annotation {
 public:
  FreeformAnnotation(std::string id, AnnotationPaint paint, std::vector<Point2D> points, bool isClosed);

  [[nodiscard]] static FreeformAnnotation fromJson(const Json& object);
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  [[nodiscard]] Json toAIAnalysisFormat() const override;
  [[nodiscard]] std::string getAIDescription() const override;
  // Every point, in order.
  [[nodiscard]] std::vector<Point2D> toAbsoluteCoordinates(Size2D size) const override;
  // The extremes of the points, normalised; the zero rectangle without points.
  [[nodiscard]] Rect2D getBoundingBox() const;

  std::vector<Point2D> points;
  bool isClosed = false;
  std::optional<double> expectedPerimeter;
  std::optional<double> expectedArea;

 private:
  // Normalised; 0 unless closed with at least three points.
  [[nodiscard]] double calculateArea() const;
  // Normalised; the closing segment counts only for a closed shape of three points or more.
  [[nodiscard]] double calculatePerimeter() const;
  // Scaled by the reference size, else as normalised.
  [[nodiscard]] double pixelPerimeter() const;
  [[nodiscard]] double pixelArea() const;
};

}  // namespace tessarel
