#pragma once

#include <string>

#include "platform/async/future.h"
#include "shared/src/theme/color.h"

namespace Gtk {
class Button;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct TextStyle;

// The small parts the tender's document panels share. Main loop only; the widgets are managed.

// The icon font's `glyph` at `size` pixels in `color`.
[[nodiscard]] Gtk::Label* documentGlyph(const std::string& glyph, int size, Color color);
// One line of `text`, cut with an ellipsis, left-aligned; named when `name` is not empty.
[[nodiscard]] Gtk::Label* documentText(const std::string& text, const TextStyle& style, Color color,
                                       const std::string& name = {});
// A flat button showing `glyph`, with its tooltip.
[[nodiscard]] Gtk::Button* documentGlyphButton(const std::string& name, const std::string& glyph, Color color,
                                               const std::string& tooltip);
// "Delete File" with `message`, "Cancel" and a filled "Delete" in the error colour; true only on "Delete". The
// card is named "<name>_card", its parts "<name>_message", "<name>_cancel", "<name>_confirm".
[[nodiscard]] platform::Future<bool> confirmFileDeletion(Gtk::Widget& context, std::string message, std::string name);

}  // namespace tessarel
