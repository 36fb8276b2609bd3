#pragma once

#include <pangomm/layout.h>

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

// One chip. It lays out and paints its icon and text itself, as two labels in a box would show them: a list shows a
// few chips per row, and every widget adds to what each frame measures and paints. Rebinding with another look changes
// only what differs, so a recycled row rebinds its chips cheaply.
class LineItemChip : public DecoratedBox {
 public:
  LineItemChip();
  explicit LineItemChip(const LineItemChipLook& look);

  void bind(const LineItemChipLook& look);
  [[nodiscard]] const LineItemChipLook& look() const { return look_; }
  // The text as shown, without markup.
  [[nodiscard]] std::string text() const;

 protected:
  [[nodiscard]] Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_style_updated() override;
  void on_screen_changed(const Glib::RefPtr<Gdk::Screen>& previous) override;
  void paintContent(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // A line's logical extent in whole pixels, as a label measures it.
  struct Extent {
    int x = 0;
    int width = 0;
    int height = 0;
  };

  // The layouts follow the widget's font: made on first use, dropped when the font or the screen changes.
  [[nodiscard]] const Glib::RefPtr<Pango::Layout>& iconLayout() const;
  [[nodiscard]] const Glib::RefPtr<Pango::Layout>& textLayout() const;
  [[nodiscard]] bool showsIcon() const { return !look_.icon.empty(); }
  [[nodiscard]] bool showsText() const { return !look_.markup.empty(); }
  [[nodiscard]] static Extent extentOf(const Glib::RefPtr<Pango::Layout>& layout);
  [[nodiscard]] int contentHeight() const;
  void dropLayouts();

  LineItemChipLook look_;
  bool bound_ = false;
  mutable Glib::RefPtr<Pango::Layout> icon_;
  mutable Glib::RefPtr<Pango::Layout> text_;
  int textWidth_ = -1;  // the width the text is ellipsised to, in pixels; -1 for none
  std::string font_;    // the font the layouts were made with
};

}  // namespace tessarel
