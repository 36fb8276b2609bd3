/*
 * Computes the zoom and pan transforms of the image area as pure functions: each takes the current
 * matrix and returns a new one, so the caller has to store the result. Matrices map canvas
 * coordinates to area coordinates, and toCanvas reverses what toArea does.
 */
#include "app/services/measurement/image_measurement_zoom.h"

#include <algorithm>
#include <cmath>

namespace tessarel {

namespace {

// Column-major product, element (row, column) at 4 * column + row; the result applies b first,
// then a.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 product{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * column + k];
      product[4 * column + row] = sum;
    }
  }
  return product;
}

Matrix4 translation(double x, double y) {
  Matrix4 matrix = kIdentityMatrix4;
  matrix[12] = x;
  matrix[13] = y;
  return matrix;
}

Matrix4 scaling(double factor) {
  Matrix4 matrix = kIdentityMatrix4;
  matrix[0] = factor;
  matrix[5] = factor;
  return matrix;
}

// The step is multiplied on the right, so the centre is taken in canvas coordinates, before the
// existing transform applies.
Matrix4 stepAboutCentre(const Matrix4& transform, std::optional<Size2D> viewSize, double factor) {
  const Point2D centre = viewSize ? Point2D{viewSize->width / 2, viewSize->height / 2} : Point2D{};
  return multiply(multiply(multiply(transform, translation(centre.x, centre.y)), scaling(factor)),
                  translation(-centre.x, -centre.y));
}

}  // namespace

ImageMeasurementLayout imageMeasurementLayoutFor(double width) {
  return width >= kImageMeasurementDesktopWidth ? ImageMeasurementLayout::desktop : ImageMeasurementLayout::mobile;
}

// Length of the first column, so a rotation in the matrix would not change the result.
double ImageMeasurementZoom::currentScale(const Matrix4& transform) {
  return std::sqrt(transform[0] * transform[0] + transform[1] * transform[1] + transform[2] * transform[2]);
}

Matrix4 ImageMeasurementZoom::zoomIn(const Matrix4& transform, std::optional<Size2D> viewSize) {
  if (currentScale(transform) >= kMaxScale) return transform;
  return stepAboutCentre(transform, viewSize, kZoomInFactor);
}

Matrix4 ImageMeasurementZoom::zoomOut(const Matrix4& transform, std::optional<Size2D> viewSize) {
  if (currentScale(transform) <= kMinScale) return transform;
  return stepAboutCentre(transform, viewSize, kZoomOutFactor);
}

Matrix4 ImageMeasurementZoom::zoomAbout(const Matrix4& transform, Point2D focal, double factor) {
  const double scale = currentScale(transform);
  if (scale <= 0) return transform;
  // Limits the resulting scale, then divides to get the step still allowed: at kMaxScale a factor
  // above 1 becomes 1.
  const double clamped = std::clamp(scale * factor, kMinScale, kMaxScale) / scale;
  return multiply(multiply(multiply(translation(focal.x, focal.y), scaling(clamped)), translation(-focal.x, -focal.y)),
                  transform);
}

Matrix4 ImageMeasurementZoom::pan(const Matrix4& transform, double dx, double dy) {
  // Multiplied on the left, so dx and dy are area distances whatever the zoom.
  return multiply(translation(dx, dy), transform);
}

Point2D ImageMeasurementZoom::toArea(const Matrix4& m, Point2D p) {
  return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

// With scale 2 and translation (10, 20), area point (30, 40) gives canvas point (10, 10). A matrix
// without an inverse returns the point unchanged.
Point2D ImageMeasurementZoom::toCanvas(const Matrix4& m, Point2D p) {
  const double determinant = m[0] * m[5] - m[4] * m[1];
  if (determinant == 0) return p;
  const double x = p.x - m[12];
  const double y = p.y - m[13];
  return {(m[5] * x - m[4] * y) / determinant, (m[0] * y - m[1] * x) / determinant};
}

}  // namespace tessarel
