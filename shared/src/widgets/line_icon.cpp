#include "shared/src/widgets/line_icon.h"

#include <glibmm/ustring.h>
#include <gtkmm/label.h>

#include "shared/src/theme/text_style.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

std::string lineIconText(char32_t codePoint) { return Glib::ustring(1, static_cast<gunichar>(codePoint)).raw(); }

std::string lineIconMarkup(char32_t codePoint, int size, Color color) {
  // The glyphs are private-use code points and need no escaping.
  return styledSpan(
      "<span font_family=\"" + std::string(kLineIconsFamily) + "\">" + lineIconText(codePoint) + "</span>",
      TextStyle{.fontSize = static_cast<double>(size)}, color);
}

Gtk::Label* makeLineIcon(char32_t codePoint, int size, Color color) {
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(lineIconMarkup(codePoint, size, color));
  icon->get_style_context()->add_class("line-icon");
  hideIconGlyph(*icon);
  return icon;
}

}  // namespace tessarel
