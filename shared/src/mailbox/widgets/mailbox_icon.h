#pragma once

#include <optional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Image;
}

namespace tessarel {

// The mailbox's SVG icon `asset` ("assets/mailbox/ic_attachment.svg", from the bundle) at `size` pixels square,
// every pixel painted in `tint` keeping its coverage when one is given. A missing or unreadable file gives a blank
// image of the same size, so the layout does not move. Main loop only; the image is managed.
[[nodiscard]] Gtk::Image* makeMailboxIcon(const std::string& asset, int size, std::optional<Color> tint = std::nullopt);

}  // namespace tessarel
