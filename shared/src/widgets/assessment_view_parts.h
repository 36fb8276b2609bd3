#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/theme/color.h"

namespace Gtk {
class Box;
class Button;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct TextStyle;
struct ThemeData;

// The small views the assessment, tender and report screens are built from, drawn in the colours of the theme now
// applied. Main loop only; each returns a managed widget.

// The icon-font glyph `name` at `size` pixels in `color`.
[[nodiscard]] Gtk::Label* makeColoredIcon(const std::string& name, int size, Color color);

// `text` in `style` and `color`, named `name` when given.
[[nodiscard]] Gtk::Label* makeStyledLabel(const std::string& text, const TextStyle& style, Color color,
                                          const std::string& name = {});

// One line of `text` in `style` and `color`, cut with an ellipsis, left-aligned; named `name` when given.
[[nodiscard]] Gtk::Label* makeSingleLineLabel(const std::string& text, const TextStyle& style, Color color,
                                              const std::string& name = {});

// A pill's shape and face beside its colour; the default is a card's pill with round ends.
struct TintedPillLook {
  double radius = 999;
  // The label's inset from either end.
  int padding = 8;
  bool monospace = false;
};
// A card's pill: `text` semi-bold in the small label type, after the glyph `icon` when it is not empty, all in
// `color` on that colour at 12 %. Named `name` when given, its label "<name>_text".
[[nodiscard]] Gtk::Widget* makeTintedPill(const std::string& icon, const std::string& text, Color color,
                                          const TextStyle& labelSmall, const std::string& name,
                                          const TintedPillLook& look = {});
// The same pill in the colour `colorOf` picks from the screen's theme, painted again on every theme change: for a
// pill in a part that is not built again when the theme changes.
[[nodiscard]] Gtk::Widget* makeThemedPill(const std::string& icon, const std::string& text,
                                          std::function<Color(const ThemeData&)> colorOf, const std::string& name,
                                          const TintedPillLook& look = {});
// A card's accent stripe: 4 wide and rounded, `height` tall and centred, or the full height when `height` is -1.
[[nodiscard]] Gtk::Widget* makeAccentStripe(Color color, int height);

// A flat icon button, 40 by 40, whose tooltip and accessible name are `tooltip`.
[[nodiscard]] Gtk::Button* makeIconButton(const std::string& name, const std::string& icon, const std::string& tooltip);

// A flat button showing the icon `icon` at 20 pixels in `color`, as large as its icon, whose tooltip and accessible
// name are `tooltip`.
[[nodiscard]] Gtk::Button* makeColoredIconButton(const std::string& name, const std::string& icon, Color color,
                                                 const std::string& tooltip);

// A raised button with a label.
[[nodiscard]] Gtk::Button* makeRaisedButton(const std::string& name, const std::string& label);

// A button showing the icon `icon` at 16 pixels (none when empty) before the label `text`.
[[nodiscard]] Gtk::Button* makeIconTextButton(const std::string& name, const std::string& icon,
                                              const std::string& text);

// A column centred in the space it is given.
[[nodiscard]] Gtk::Box* makeCentredColumn(const std::string& name);

// A centred column named `name`: the icon `icon` at 64 pixels in `iconColor`, `title` ("<name>_title") and the
// wrapped `text` ("<name>_text"), as the lists' empty and failed states show them.
[[nodiscard]] Gtk::Box* makeIconNoteColumn(const std::string& name, const std::string& icon, Color iconColor,
                                           const std::string& title, const std::string& text);

// A page on the lowest surface colour: the icon `icon` at 64 pixels and, 16 below, `text`, both in the outline colour.
[[nodiscard]] Gtk::Widget* makeIconMessagePage(const std::string& name, const std::string& icon,
                                               const std::string& text);

// The strip over a read-only snapshot ("assessment_snapshot_strip"): an eye and "Snapshot - Read Only" centred, in
// the tertiary colour (secondary without one) over its 15% tint.
[[nodiscard]] Gtk::Widget* makeSnapshotStrip();

// The stand-in of a view that a later part of the workspace brings: a centred column named `name` with what will be
// there in words (placeholderWords of `view`) and one line per `given` ("name: value").
[[nodiscard]] Gtk::Widget* makeWorkspacePlaceholder(const std::string& name, const std::string& view,
                                                    const std::vector<std::pair<std::string, std::string>>& given = {});

}  // namespace tessarel
