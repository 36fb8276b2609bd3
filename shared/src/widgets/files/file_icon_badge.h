#pragma once

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Label;
}

namespace tessarel {

// A square of `size` filled with `color` at 10 % and rounded by a quarter of `size`, the line-icon glyph `icon`
// centred in it at half of `size` in `color`. Tiles, rows, inspectors and placeholders show a file's kind with it.
class FileIconBadge : public DecoratedBox {
 public:
  FileIconBadge(char32_t icon, Color color, int size);

  [[nodiscard]] const Gtk::Label& glyph() const { return *glyph_; }

 private:
  Gtk::Label* glyph_;
};

}  // namespace tessarel
