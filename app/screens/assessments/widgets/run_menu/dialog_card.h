#pragma once

#include <memory>
#include <string>

#include "shared/src/theme/box_decoration.h"

namespace Gtk {
class Box;
}

namespace tessarel {

class DecoratedBox;
struct ThemeData;

// The face of a workspace dialog in an overlay: the surface colour, large rounded corners and a soft shadow.
[[nodiscard]] BoxDecoration dialogCardDecoration(const ThemeData& theme);

// A dialog card named `name` and its body: a column 16 apart, 24 inside the face's sides and 20 inside its top and
// bottom. The card's own border is its shadow's room, so the padding is the body's margins. Its face follows the
// screen's theme while it shows. Main loop only.
struct DialogCard {
  std::unique_ptr<DecoratedBox> card;
  Gtk::Box* body = nullptr;
};
[[nodiscard]] DialogCard makeDialogCard(const std::string& name);
// The body of the same padding inside `card`, a card made otherwise (a class of its own).
[[nodiscard]] Gtk::Box* addDialogCardBody(DecoratedBox& card);

}  // namespace tessarel
