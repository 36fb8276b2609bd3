#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// What one chip or badge of the line-item views shows: an optional icon-font glyph and a line of Pango markup on a
// decorated box. Made by the look functions (line_item_chip_looks.h) from typed theme tokens.
struct LineItemChipLook {
  std::string markup;  // one line, ellipsised past maxWidth; empty shows no text
  std::string icon;    // icon-font name; empty shows no icon
  int iconSize = 11;
  Color iconColor;
  BoxDecoration decoration;
  int paddingX = 6;
  int paddingY = 2;
  int gap = 4;                  // between icon and text
  std::optional<int> maxWidth;  // of the whole chip, in pixels
  std::string tooltip;          // empty: none
  std::string accessibleName;   // empty: the text

  bool operator==(const LineItemChipLook&) const = default;
};

// One chip. Rebinding with another look changes only what differs, so a recycled row rebinds its chips cheaply.
class LineItemChip : public DecoratedBox {
 public:
  LineItemChip();
  explicit LineItemChip(const LineItemChipLook& look);

  void bind(const LineItemChipLook& look);
  [[nodiscard]] const LineItemChipLook& look() const { return look_; }
  // The text as shown, without markup.
  [[nodiscard]] std::string text() const { return label_.get_text(); }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  void pad(const LineItemChipLook& look);

  // Kept across binds: alternate rows switch badge icons, and a glyph change costs less than a new label.
  Gtk::Label icon_;
  Gtk::Label label_;
  LineItemChipLook look_;
  bool bound_ = false;
};

}  // namespace tessarel
