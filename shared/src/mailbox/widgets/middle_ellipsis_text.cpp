/*
 * Shortens a one-line text by cutting out its middle, and draws it with Pango. The fitting happens
 * when the widget gets its size: on_size_allocate asks the cache, which on a miss runs the search
 * in truncateMiddleByWidth with the widget's own measure() as the ruler. The result lands in
 * shown_, which on_draw paints as it stands. Size requests are worked out from the full text_, so
 * shortening never feeds back into the size the widget asks for.
 */
#include "shared/src/mailbox/widgets/middle_ellipsis_text.h"

#include <glib.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr const char* kEllipsis = "...";

// Bytes that are not UTF-8 are replaced first, because g_utf8_to_utf16 returns null for invalid
// input. `length` counts UTF-16 units, not bytes.
std::u16string utf16Of(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  glong length = 0;
  gunichar2* units = g_utf8_to_utf16(valid, -1, nullptr, &length, nullptr);
  g_free(valid);
  std::u16string out;
  if (units != nullptr) out.assign(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
  g_free(units);
  return out;
}

// A surrogate without its partner makes g_utf16_to_utf8 return null, and this then gives an empty
// string. A single half at the edge of a cut would lose that whole side, so the caller drops such
// halves first.
std::string utf8Of(std::u16string_view units) {
  if (units.empty()) return {};
  gchar* text = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()), static_cast<glong>(units.size()),
                                nullptr, nullptr, nullptr);
  std::string out = text == nullptr ? std::string() : std::string(text);
  g_free(text);
  return out;
}

// U+1F600, for example, is the high unit 0xD83D followed by the low unit 0xDE00.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string truncateMiddleByWidth(const std::string& text, double maxWidth, double headFraction,
                                  const TextWidthMeasure& measure) {
  if (text.empty() || std::isinf(maxWidth)) return text;
  if (measure(text) <= maxWidth) return text;
  // The bare dots are returned even when they are wider than `maxWidth`, so a text that is not
  // empty never turns into nothing.
  if (maxWidth <= measure(kEllipsis)) return kEllipsis;
  // NaN would pass through the clamp, and converting it to an integer below would be undefined, so
  // it becomes an even split.
  const double fraction = std::clamp(std::isnan(headFraction) ? 0.5 : headFraction, 0.0, 1.0);
  const std::u16string units = utf16Of(text);
  const auto n = static_cast<std::int64_t>(units.size());
  std::int64_t lo = 0;
  std::int64_t hi = n;
  // `best` holds only candidates that fit, beginning with the dots, which passed the check above.
  // With ten letters "abcdefghij", each one wide like each dot, a width of 7 and a fraction of
  // 0.5, the search tries 5 units ("abc...ij", 8, too wide), then 2, 3 and 4, and ends with
  // "ab...ij".
  std::string best = kEllipsis;
  while (lo <= hi) {
    const std::int64_t mid = (lo + hi) / 2;
    std::int64_t head =
        std::clamp(static_cast<std::int64_t>(std::round(static_cast<double>(mid) * fraction)), std::int64_t{0}, n);
    // The upper bound n - head keeps the two sides from overlapping.
    std::int64_t tail = std::clamp(mid - head, std::int64_t{0}, n - head);
    // A head ending in a high surrogate, or a tail starting with a low one, has lost its partner
    // to the cut. Both sides only shrink here, so the candidate may keep fewer than `mid` units.
    if (head > 0 && isHighSurrogate(units[static_cast<std::size_t>(head - 1)])) --head;
    if (tail > 0 && isLowSurrogate(units[static_cast<std::size_t>(n - tail)])) --tail;
    std::string candidate = utf8Of(std::u16string_view(units).substr(0, static_cast<std::size_t>(head))) + kEllipsis +
                            utf8Of(std::u16string_view(units).substr(static_cast<std::size_t>(n - tail)));
    // Halving relies on the width growing with the number of kept units.
    if (measure(candidate) > maxWidth) {
      hi = mid - 1;
    } else {
      best = std::move(candidate);
      lo = mid + 1;
    }
  }
  return best;
}

const std::string& MiddleEllipsisCache::fit(const std::string& text, const std::string& styleKey, double maxWidth,
                                            double headFraction, const TextWidthMeasure& measure) {
  // `headFraction` and `measure` are not compared, so one cache must be used with the same ones
  // throughout. The optionals start empty and equal no value, so the first call computes even for
  // an empty text.
  if (text_ == text && styleKey_ == styleKey && maxWidth_ == maxWidth) return shown_;
  // The keys are stored after the fit, so if measuring throws they still describe the old shown_.
  shown_ = truncateMiddleByWidth(text, maxWidth, headFraction, measure);
  text_ = text;
  styleKey_ = styleKey;
  maxWidth_ = maxWidth;
  return shown_;
}

// The colour is no part of the key, as it does not alter the width. An unset family or letter
// spacing gets a marker of its own.
std::string middleEllipsisStyleKey(const TextStyle& style) {
  std::ostringstream key;
  key << style.fontFamily.value_or("<default>") << '|' << style.fontSize << '|' << style.fontWeight << '|'
      << (style.letterSpacing ? std::to_string(*style.letterSpacing) : "<none>");
  for (const std::string& family : style.fontFamilyFallback) key << '|' << family;
  for (const FontFeature& feature : style.fontFeatures) key << '|' << feature.tag << '=' << feature.value;
  return key.str();
}

// The key is built from the member style_, since the parameter has been moved from by then. The
// full text stands in shown_ until the first allocation.
MiddleEllipsisText::MiddleEllipsisText(std::string text, TextStyle style, Color color, double headFraction,
                                       int maxNaturalWidth)
    : text_(std::move(text)),
      style_(std::move(style)),
      color_(color),
      headFraction_(headFraction),
      maxNaturalWidth_(maxNaturalWidth),
      styleKey_(middleEllipsisStyleKey(style_)),
      shown_(text_) {
  set_name("middle_ellipsis_text");
  set_hexpand(true);
  set_halign(Gtk::ALIGN_FILL);
  set_tooltip_text(text_);
}

double MiddleEllipsisText::measure(const std::string& text) const {
  ++measurements_;
  auto layout = const_cast<MiddleEllipsisText*>(this)->create_pango_layout("");
  // The markup is built just as in on_draw, so the measured width is that of the painted text.
  layout->set_markup(styledText(text, style_, color_));
  int width = 0;
  int height = 0;
  layout->get_size(width, height);
  // Pango units are divided as a double to keep fractions of a pixel: 1536 units are 1.5 pixels.
  return static_cast<double>(width) / PANGO_SCALE;
}

Gtk::SizeRequestMode MiddleEllipsisText::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

void MiddleEllipsisText::get_preferred_width_vfunc(int& minimum, int& natural) const {
  auto layout = const_cast<MiddleEllipsisText*>(this)->create_pango_layout("");
  layout->set_markup(styledText(text_, style_, color_));
  int width = 0;
  int height = 0;
  layout->get_pixel_size(width, height);
  // A minimum of 0 lets a container squeeze the label to any width. A text 300 pixels wide asks
  // for 200 under a cap of 200, and for 300 when the cap is negative.
  minimum = 0;
  natural = maxNaturalWidth_ < 0 ? width : std::min(width, maxNaturalWidth_);
}

void MiddleEllipsisText::get_preferred_height_vfunc(int& minimum, int& natural) const {
  auto layout = const_cast<MiddleEllipsisText*>(this)->create_pango_layout("");
  // A blank stands in for an empty text, so the height is still measured on a character in this
  // style.
  layout->set_markup(styledText(text_.empty() ? std::string(" ") : text_, style_, color_));
  int width = 0;
  int height = 0;
  layout->get_pixel_size(width, height);
  minimum = natural = height;
}

void MiddleEllipsisText::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  shown_ = cache_.fit(text_, styleKey_, allocation.get_width(), headFraction_,
                      [this](const std::string& text) { return measure(text); });
}

bool MiddleEllipsisText::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto layout = create_pango_layout("");
  layout->set_markup(styledText(shown_, style_, color_));
  int width = 0;
  int height = 0;
  layout->get_pixel_size(width, height);
  // Centred vertically; a layout taller than the widget starts at the top edge instead of above
  // it.
  cr->move_to(0, std::max(0, (get_allocated_height() - height) / 2));
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace tessarel
