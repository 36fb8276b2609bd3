#pragma once

#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// The line-icon font that file kinds, folders and file actions draw with: a glyph is a private-use code point.
// makeLineIcon registers the bundle's copy with fontconfig before its first label draws.
inline constexpr const char* kLineIconsFamily = "lucide";

// Adds the font file to this process's fontconfig set (nothing when it is missing); true when `family` is then
// available. ensureLineIconFont adds the bundle's copy; a test outside the bundle names its own. Main loop only.
bool registerIconFontFile(const std::string& font, const char* family);
// Registers the bundle's line-icon font (`kLineIconsFamily`) once; true when its family is available.
bool ensureLineIconFont();

// The UTF-8 text of the glyph at `codePoint`.
[[nodiscard]] std::string lineIconText(char32_t codePoint);

// The markup that draws the glyph at `codePoint` at `size` pixels in `color` (without its opacity).
[[nodiscard]] std::string lineIconMarkup(char32_t codePoint, int size, Color color);

// A label that draws the glyph at `codePoint` at `size` pixels in `color`, hidden from the accessibility tree: the
// control holding it carries the name.
[[nodiscard]] Gtk::Label* makeLineIcon(char32_t codePoint, int size, Color color);

}  // namespace tessarel
