/*
 * Paints a box or oval shadow by way of an 8-bit alpha mask in device pixels. The shape is moved,
 * spread and measured under the current transformation, filled into the mask, blurred in two
 * one-dimensional passes and combined with its own sharp coverage according to the blur style. The
 * finished mask is then painted in the shadow's colour with the transformation switched off,
 * because the mask already contains it.
 */
#include "canvas/src/controllers/helpers/border_box_shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessarel {

namespace {

// Larger shadows than this (a huge zoom) are not blurred: the mask would cost more memory than a frame may take.
constexpr int kMaxMaskSide = 4096;

// One separable pass of a Gaussian of `sigma` along rows (`step` 1) or columns (`step` the row width).
void blurPass(std::vector<float>& values, int width, int height, bool alongRows, double sigma) {
  // Beyond three sigmas a Gaussian is close to nothing. Sigma 2 gives radius 6 and 13 weights.
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> kernel(2 * radius + 1);
  float total = 0;
  for (int i = -radius; i <= radius; ++i) {
    kernel[i + radius] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    total += kernel[i + radius];
  }
  // Weights that sum to 1 leave the inside of a large shape at full alpha.
  for (float& weight : kernel) weight /= total;
  // Reads come from a copy, since values written earlier in a line would otherwise feed into later
  // sums.
  const std::vector<float> source = values;
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  for (int line = 0; line < lines; ++line) {
    for (int at = 0; at < length; ++at) {
      float sum = 0;
      // Samples past the ends are skipped without reweighting, so they count as transparent. At
      // the first pixel k starts at 0.
      for (int k = std::max(-radius, -at); k <= std::min(radius, length - 1 - at); ++k) {
        const int index = alongRows ? line * width + at + k : (at + k) * width + line;
        sum += source[index] * kernel[k + radius];
      }
      values[alongRows ? line * width + at : at * width + line] = sum;
    }
  }
}

void shapePath(cairo_t* cr, const Rect2D& box, bool oval) {
  if (!oval) {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  // A zero scale would make the matrix singular and put the context into an error state, hence the
  // tiny minimum for a flat oval.
  cairo_scale(cr, std::max((box.right - box.left) / 2, 1e-9), std::max((box.bottom - box.top) / 2, 1e-9));
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

}  // namespace

Paint BorderBoxShadow::toPaint() const {
  // Radius 10 gives 5.7735 + 0.5 = 6.2735; radius 0 gives a sharp edge, without the 0.5.
  const double sigma = blurRadius > 0 ? blurRadius * kRadiusToSigma + 0.5 : 0;
  return Paint{.color = color, .maskFilter = MaskFilter{.style = borderBlurStyle, .sigma = sigma}};
}

void BorderBoxShadow::paint(cairo_t* cr, const Rect2D& box, bool oval) const {
  const Rect2D shape{box.left + offsetX - spreadRadius, box.top + offsetY - spreadRadius,
                     box.right + offsetX + spreadRadius, box.bottom + offsetY + spreadRadius};
  // toPaint sets the filter even for sigma 0, so the optional is never empty here.
  const MaskFilter filter = *toPaint().maskFilter;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The root of the determinant is the mean scale: a zoom of 2 has determinant 4 and doubles
  // sigma, a pure turn has 1 and leaves it.
  const double sigma = filter.sigma * std::sqrt(std::abs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));

  // The device box of the shape, grown by the blur's reach.
  const std::array<Point2D, 4> corners{Point2D{shape.left, shape.top}, Point2D{shape.right, shape.top},
                                       Point2D{shape.left, shape.bottom}, Point2D{shape.right, shape.bottom}};
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (Point2D corner : corners) {
    cairo_user_to_device(cr, &corner.x, &corner.y);
    left = std::min(left, corner.x);
    top = std::min(top, corner.y);
    right = std::max(right, corner.x);
    bottom = std::max(bottom, corner.y);
  }
  // Matches the kernel radius in blurPass plus one spare pixel, so the blur fades out inside the
  // mask: sigma 2 reaches 7 pixels.
  const int reach = static_cast<int>(std::ceil(3 * sigma)) + 1;
  const int x0 = static_cast<int>(std::floor(left)) - reach;
  const int y0 = static_cast<int>(std::floor(top)) - reach;
  const int width = static_cast<int>(std::ceil(right)) + reach - x0;
  const int height = static_cast<int>(std::ceil(bottom)) + reach - y0;
  // An empty or oversized mask ends the call with nothing painted, not even the sharp shape.
  if (!(width > 0 && height > 0 && width <= kMaxMaskSide && height <= kMaxMaskSide)) return;

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* maskCr = cairo_create(mask);
  cairo_matrix_t shifted = ctm;
  // Shifts device pixel (x0, y0) to pixel (0, 0) of the mask, keeping zoom and rotation as they
  // are.
  shifted.x0 -= x0;
  shifted.y0 -= y0;
  cairo_set_matrix(maskCr, &shifted);
  shapePath(maskCr, shape, oval);
  cairo_set_source_rgba(maskCr, 0, 0, 0, 1);
  cairo_fill(maskCr);
  cairo_destroy(maskCr);
  // Pending drawing must reach the pixels before they are read directly; after the writes below,
  // cairo is told they changed.
  cairo_surface_flush(mask);

  unsigned char* data = cairo_image_surface_get_data(mask);
  // Rows are padded for alignment, so the mask is indexed by stride and the float arrays by width.
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<float> shapeAlpha(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) shapeAlpha[y * width + x] = data[y * stride + x] / 255.0f;
  }
  std::vector<float> blurred = shapeAlpha;
  if (sigma > 0) {
    blurPass(blurred, width, height, true, sigma);
    blurPass(blurred, width, height, false, sigma);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float inside = shapeAlpha[y * width + x];
      const float blur = blurred[y * width + x];
      float alpha = blur;
      switch (filter.style) {
        case BlurStyle::outer:
          // Coverage is fractional at the edge: a pixel half inside keeps half its blur, which
          // avoids a jagged seam.
          alpha = blur * (1 - inside);
          break;
        case BlurStyle::inner:
          alpha = blur * inside;
          break;
        case BlurStyle::solid:
          alpha = std::max(blur, inside);
          break;
        case BlurStyle::normal:
          break;
      }
      data[y * stride + x] = static_cast<unsigned char>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    }
  }
  cairo_surface_mark_dirty(mask);

  cairo_save(cr);
  // The mask's offsets are device pixels; under the old matrix they would be transformed a second
  // time.
  cairo_identity_matrix(cr);
  usePaint(cr, Paint{.color = color});
  cairo_mask_surface(cr, mask, x0, y0);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

}  // namespace tessarel
