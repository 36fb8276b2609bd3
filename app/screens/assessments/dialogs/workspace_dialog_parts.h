#pragma once

#include <gtkmm/box.h>

#include <string>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class DecoratedBox;
struct ThemeData;

// The small parts the workspace dialogs are built from. Main loop only; each returns a managed widget.

// `text` in `style` and `color`, start-aligned and wrapping; named `name` when given.
[[nodiscard]] Gtk::Label* makeDialogLabel(const std::string& text, const TextStyle& style, Color color,
                                          const std::string& name = {});
[[nodiscard]] TextStyle withWeight(TextStyle style, int weight);
// The icon-font glyph `name` at `size` pixels in `color`.
[[nodiscard]] Gtk::Label* makeDialogIcon(const std::string& name, int size, Color color);

// A decorated box holding a box of its own `padding` inside its edges (the decorated box keeps its border for the
// shadows): children go into `inner`.
struct DialogPanel {
  DecoratedBox* outer;
  Gtk::Box* inner;
};
[[nodiscard]] DialogPanel makeDialogPanel(BoxDecoration decoration, Gtk::Orientation orientation, int spacing,
                                          int padding);

// Asks for a size at which `card` draws its decoration `width` by `height` (-1: its own): the card is drawn inside
// the border its shadow takes, and GTK takes a container's border off its requested size once more when it
// allocates it (pinned by the compliance dialog's size tests).
void requestDrawnSize(DecoratedBox& card, int width, int height);

// A flat close button with the X glyph.
[[nodiscard]] Gtk::Button* makeDialogCloseButton(const std::string& name, Color color);

}  // namespace tessarel
