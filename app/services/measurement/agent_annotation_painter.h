#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/measurement/measurement_label_painter.h"
#include "shared/src/models/annotation.h"

namespace tessarel {

// The annotations the agent produced for a photo, drawn above it and below the canvas: lines, free-form paths and
// rectangles in their own paint (ovals are not drawn), each with its name when hovered or when labels are shown,
// else lines and rectangles with their measurement. Positions are fractions of the image, mapped into the
// image's fitted rectangle in the painted area. Labels use the renderer's own colours.
class AgentAnnotationPainter {
 public:
  struct Inputs {
    std::vector<std::shared_ptr<const Annotation>> annotations;
    Size2D imageSize;
    std::optional<double> scaleDenominator;
    std::optional<std::string> paperFormat;
    std::optional<std::string> unitSystem;
    std::optional<int> hoveredIndex;
    bool showLabels = true;
  };

  struct Shape {
    std::vector<Point2D> points;
    bool closed = false;
    AnnotationPaint paint;
  };

  struct Plan {
    std::vector<Shape> shapes;
    std::vector<MeasurementLabel> labels;
  };

  explicit AgentAnnotationPainter(Inputs inputs) : inputs_(std::move(inputs)) {}

  [[nodiscard]] Plan plan(Size2D area) const;
  void paint(cairo_t* cr, Size2D area) const;

 private:
  Inputs inputs_;
};

}  // namespace tessarel
