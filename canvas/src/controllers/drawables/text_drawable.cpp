/*
 * Turns a style and a string into a Pango layout when the drawable is constructed, with the scale
 * already worked into font size and letter spacing. Painting and measuring both go through layOut,
 * which sets a wrap width on that one layout and reads back its logical extents. Copies go through
 * the constructor again, so a changed style, text or scale gets a fresh layout.
 */
#include "canvas/src/controllers/drawables/text_drawable.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <limits>

#include "canvas/src/controllers/drawables/unhinted_text_context.h"

namespace tessarel {

namespace {

std::shared_ptr<PangoLayout> buildLayout(const TextStyle& style, const std::string& text, double scale) {
  PangoLayout* layout = pango_layout_new(unhintedTextContext());
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.fontFamily.value_or("Sans").c_str());
  // An absolute size is in device units, not points, so no resolution factor enters: font size 16
  // at scale 2 becomes 32 × PANGO_SCALE.
  pango_font_description_set_absolute_size(font, style.fontSize * scale * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(style.fontWeight));
  pango_layout_set_font_description(layout, font);
  // The layout keeps its own copy of the description, and further down its own reference to the
  // attributes, so both are released here.
  pango_font_description_free(font);
  if (style.letterSpacing) {
    PangoAttrList* attributes = pango_attr_list_new();
    // An attribute made without a range covers the whole text.
    pango_attr_list_insert(attributes,
                           pango_attr_letter_spacing_new(static_cast<int>(*style.letterSpacing * scale * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  // The deleter drops the one reference that pango_layout_new returned.
  return std::shared_ptr<PangoLayout>(layout, g_object_unref);
}

}  // namespace

// The layout is built from style_ and text_, so both must stay declared before layout_.
// `this->scale()` reads the stored scale, since the parameter of the same name may lie below
// kMinScale.
TextDrawable::TextDrawable(Point2D position, TextStyle style, std::string text, double rotation, double scale,
                           ObjectDrawableAssists assists)
    : ObjectDrawable(position, rotation, scale, std::move(assists)),
      style_(std::move(style)),
      text_(std::move(text)),
      layout_(buildLayout(style_, text_, this->scale())) {}

// Although const, this changes the shared layout: the width stays set until the next call, so
// anything that shows or measures the layout must call this first with its own limit.
TextDrawable::Extents TextDrawable::layOut(double maxWidth) const {
  // A limit beyond what Pango's integer units hold is no limit.
  const double units = maxWidth * PANGO_SCALE;
  // Infinity, a negative limit and NaN all fail this test and give -1, which turns wrapping off. A
  // limit of 300 becomes 307200 units.
  const bool limited = units >= 0 && units < std::numeric_limits<int>::max();
  pango_layout_set_width(layout_.get(), limited ? static_cast<int>(units) : -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  return {static_cast<double>(logical.x) / PANGO_SCALE, static_cast<double>(logical.y) / PANGO_SCALE,
          std::max(static_cast<double>(logical.width) / PANGO_SCALE, 0.0),
          std::max(static_cast<double>(logical.height) / PANGO_SCALE, 0.0)};
}

void TextDrawable::drawObject(cairo_t* cr, Size2D size) const {
  const Extents extents = layOut(size.width * scale());
  const Color color = style_.color.value_or(kBlack);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
  // The logical box need not start at the layout's origin. Text 100 wide, centred in a limit of
  // 300, has x = 100, so the origin goes 50 + 100 = 150 left of the position and the text's middle
  // lands on it.
  cairo_move_to(cr, position().x - extents.width / 2 - extents.x, position().y - extents.height / 2 - extents.y);
  pango_cairo_show_layout(cr, layout_.get());
}

Size2D TextDrawable::getSize(double maxWidth) const {
  // The font has grown by the scale too, so scaling the limit keeps line breaks about where they
  // fall at scale 1.
  const Extents extents = layOut(maxWidth * scale());
  return {extents.width, extents.height};
}

std::shared_ptr<const TextDrawable> TextDrawable::copyWith(const Changes& changes) const {
  return std::make_shared<const TextDrawable>(changes.position.value_or(position()), changes.style.value_or(style_),
                                              changes.text.value_or(text_), changes.rotation.value_or(rotationAngle()),
                                              changes.scale.value_or(scale()), changes.assists.value_or(assists()));
}

std::shared_ptr<const ObjectDrawable> TextDrawable::copyObject(const ObjectDrawable::Changes& changes) const {
  return copyWith(commonChanges<Changes>(changes));
}

}  // namespace tessarel
