#pragma once

#include <gtkmm/box.h>

#include "shared/src/theme/box_decoration.h"

namespace tessarel {

// A grid cell's slot: its text, or the editor in its place, with the selection's fill and frame drawn by the slot
// around the text and its inset rather than by a box of its own, one widget fewer in every cell of every shown row.
class LineItemTableCell : public Gtk::Box {
 public:
  // `text` is the slot's child that the decoration surrounds, `inset` beyond its allocation on each side.
  LineItemTableCell(Gtk::Widget& text, int inset);

  void setDecoration(BoxDecoration decoration);
  [[nodiscard]] const BoxDecoration& decoration() const { return decoration_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Gtk::Widget& text_;
  int inset_;
  BoxDecoration decoration_;
};

}  // namespace tessarel
