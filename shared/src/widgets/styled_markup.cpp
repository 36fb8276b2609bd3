#include "shared/src/widgets/styled_markup.h"

#include <glibmm/markup.h>

namespace tessarel {

std::string styledSpan(const std::string& markup, const TextStyle& style, Color color) {
  // Pango reads points, 3/4 of a logical pixel at 96 dpi.
  return "<span foreground=\"" + color.withOpacity(1).css() + "\" font_size=\"" +
         std::to_string(static_cast<int>(style.fontSize * 0.75 * 1024)) + "\" weight=\"" +
         std::to_string(style.fontWeight) + "\">" + markup + "</span>";
}

std::string styledText(const std::string& text, const TextStyle& style, Color color) {
  return styledSpan(Glib::Markup::escape_text(text), style, color);
}

}  // namespace tessarel
