#include "shared/src/widgets/styled_markup.h"

#include <glibmm/markup.h>

#include <charconv>

#include "shared/src/utils/utf8_append.h"

namespace tessarel {
namespace {

// Pango's sizes and spacings are in 1024ths of a point.
std::string pangoUnits(double points) { return std::to_string(static_cast<int>(points * 1024)); }

// The shortest text that reads back as `value`, whatever the locale.
std::string shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

}  // namespace

std::string markupSpan(const std::string& markup, const SpanStyle& style) {
  std::string span = "<span";
  const auto attribute = [&span](const char* name, const std::string& value) {
    span += std::string(" ") + name + "=\"" + value + "\"";
  };
  if (style.color) attribute("foreground", style.color->withOpacity(1).css());
  if (style.points) attribute("font_size", pangoUnits(*style.points));
  if (style.namedSize) attribute("font_size", style.namedSize);
  if (style.weight) attribute("weight", std::to_string(*style.weight));
  if (style.underline) attribute("underline", "single");
  if (style.letterSpacingPoints) attribute("letter_spacing", pangoUnits(*style.letterSpacingPoints));
  if (style.lineHeight) attribute("line_height", shortest(*style.lineHeight));
  return span + ">" + markup + "</span>";
}

std::string textSpan(const std::string& text, const SpanStyle& style) {
  return markupSpan(Glib::Markup::escape_text(validUtf8(text)), style);
}

std::string styledSpan(const std::string& markup, const TextStyle& style, Color color) {
  // Pango reads points, 3/4 of a logical pixel at 96 dpi.
  return markupSpan(markup, {.color = color, .points = style.fontSize * 0.75, .weight = style.fontWeight});
}

std::string styledText(const std::string& text, const TextStyle& style, Color color) {
  // Text from outside may hold bytes that are no UTF-8, which would leave the whole label empty.
  return styledSpan(Glib::Markup::escape_text(validUtf8(text)), style, color);
}

}  // namespace tessarel
