/*
 * Lays out a single line of text with Pango, shrinks its font when a width limit is given, and
 * paints it centred on a point with cairo. Measuring and drawing go through the same layoutLabel
 * helper, so the metrics handed to a caller match what is painted. drawLabel picks the colour and
 * font size for the kind of label and passes the rest on to drawCentredText.
 */
#include "app/services/measurement/measurement_label_renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <numbers>

#include "canvas/src/controllers/drawables/unhinted_text_context.h"

namespace tessarel {

namespace {

using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// The size is absolute, so fontSize counts pixels rather than points and does not depend on the
// font resolution. Single paragraph mode keeps a line break in the text from starting a second
// line. The layout copies the font description, which is why it can be freed right after it is
// set.
LayoutPtr layoutText(const std::string& text, double fontSize, int weight) {
  LayoutPtr layout(pango_layout_new(unhintedTextContext()), &g_object_unref);
  pango_layout_set_auto_dir(layout.get(), FALSE);
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Sans");
  pango_font_description_set_absolute_size(font, fontSize * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

// Uses the logical rectangle, which follows the font's line height and advance rather than the
// inked shapes, converted from Pango units to pixels.
Size2D extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

struct LaidOutLabel {
  LayoutPtr layout;
  MeasurementLabelRenderer::Metrics metrics;
};

LaidOutLabel layoutLabel(const std::string& text, double baseFontSize, int weight, std::optional<double> maxWidth) {
  constexpr double kPadding = MeasurementLabelRenderer::kBoxPadding;
  LayoutPtr layout = layoutText(text, baseFontSize, weight);
  Size2D size = extent(layout.get());
  MeasurementLabelRenderer::Metrics metrics{
      .fontSize = baseFontSize, .boxWidth = size.width + kPadding, .boxHeight = size.height};
  // The font shrinks in proportion to the padded box: text 104 wide makes a box of 120, so a limit
  // of 84 turns size 14 into 9.8. A limit of 60 would give 7 and is held at 8, so such a label may
  // stay wider than its limit. baseFontSize must not be below kMinFontSize, because std::clamp
  // needs ordered bounds.
  if (maxWidth && *maxWidth > 0 && *maxWidth < metrics.boxWidth) {
    metrics.fontSize =
        std::clamp(baseFontSize * *maxWidth / metrics.boxWidth, MeasurementLabelRenderer::kMinFontSize, baseFontSize);
    layout = layoutText(text, metrics.fontSize, weight);
    size = extent(layout.get());
    metrics.boxWidth = size.width + kPadding;
    metrics.boxHeight = size.height;
  }
  return {std::move(layout), metrics};
}

}  // namespace

MeasurementLabelRenderer::Metrics MeasurementLabelRenderer::measure(const std::string& text, double baseFontSize,
                                                                    int weight, std::optional<double> maxWidth) {
  return layoutLabel(text, baseFontSize, weight, maxWidth).metrics;
}

void MeasurementLabelRenderer::drawCentredText(cairo_t* cr, const std::string& text, Point2D centre, Color color,
                                               double baseFontSize, int weight, std::optional<double> maxWidth,
                                               bool rotated) {
  const LaidOutLabel label = layoutLabel(text, baseFontSize, weight, maxWidth);
  cairo_save(cr);
  // Moving the origin to the centre before turning makes the text rotate about its own middle.
  cairo_translate(cr, centre.x, centre.y);
  if (rotated) cairo_rotate(cr, -std::numbers::pi / 2);
  // One line centred in its box, which is the text and the padding on both sides.
  cairo_move_to(cr, -label.metrics.boxWidth / 2 + kBoxPadding / 2, -label.metrics.boxHeight / 2);
  cairo_set_source_rgba(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
  pango_cairo_show_layout(cr, label.layout.get());
  cairo_restore(cr);
}

void MeasurementLabelRenderer::drawLabel(cairo_t* cr, const std::string& text, Point2D centre,
                                         const MeasurementLabelOptions& options) {
  const Color color = options.isArea ? options.areaColor.value_or(kAreaFallbackColor)
                                     : options.distanceColor.value_or(kDistanceFallbackColor);
  drawCentredText(cr, text, centre, color, options.isArea ? kAreaFontSize : kDistanceFontSize, 800, options.maxWidth,
                  options.rotated);
}

}  // namespace tessarel
