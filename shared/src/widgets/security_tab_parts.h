#pragma once

#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

class ContentCard;
struct ThemeData;

// The small pieces the Security and MCP Servers tabs and their dialogs share. Each paints its tint in the screen's
// theme and again on every theme change, so a part that is never rebuilt (a header, an open dialog) keeps up too.
// Main loop only.

// The colours the parts are tinted with; `secret` is the tertiary colour, or the secondary one in a theme without it.
enum class Tint { primary, secondary, secret, error, warning, success, outline, onSurface };
[[nodiscard]] Color tintColor(Tint tint, const ThemeData& theme);

// The tabs' tag: the shared tinted pill with 4 px corners in the tint, after the icon font's glyph `icon` when given.
// Named `name` when given, its label "<name>_text".
[[nodiscard]] Gtk::Widget* tintedChip(const std::string& text, Tint tint, const std::string& name = {},
                                      const std::string& icon = {}, bool monospace = false);
// An icon in a small rounded box washed with the tint, named when `name` is given.
[[nodiscard]] Gtk::Widget* tintedIconTile(const std::string& icon, Tint tint, const std::string& name = {});
// A symbolic icon drawn in the tint.
[[nodiscard]] Gtk::Widget* tintedIcon(const std::string& icon, int size, Tint tint);
// A label whose markup is `text` in `style` with the tint as its colour.
[[nodiscard]] Gtk::Label* tintedLabel(const std::string& text, Tint tint, SpanStyle style,
                                      const std::string& name = {});
// Repaints the card's frame on every theme change.
void followCardTheme(ContentCard& card);
// The theme's card frame around `content`, named `name`, following the theme.
[[nodiscard]] ContentCard* themedCard(Gtk::Widget& content, const std::string& name = {});

// A rounded box with an icon and a wrapping label ("<name>_text"): an error in the error container colours, a warning
// or a success in its colour on a light wash of it. Shown only while it has a text.
class MessageBanner : public DecoratedBox {
 public:
  MessageBanner(Tint tint, const std::string& name);

  void setText(const std::string& text);

 private:
  void paint(const ThemeData& theme);

  Gtk::Label* label_ = nullptr;
  Tint tint_;
  std::string text_;
};
// A label in the family "monospace", on one line cut with an ellipsis.
[[nodiscard]] Gtk::Label* monospaceLabel(const std::string& text, const std::string& name = {});

}  // namespace tessarel
