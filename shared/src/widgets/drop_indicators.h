#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

enum class InsertionLineAlignment { top, bottom };

// Where the insertion line draws over a row of `width` × `height`: a 9 px circle at the left inset, then a 3 px bar
// to 8 px before the right edge, both centred on the row's top edge (1.5 px outside it) or on its bottom edge.
struct InsertionLineGeometry {
  double circleCenterX = 0;
  double circleCenterY = 0;
  double circleRadius = 4.5;
  double barX = 0;
  double barY = 0;
  double barWidth = 0;
  double barHeight = 3;
};
[[nodiscard]] InsertionLineGeometry insertionLineGeometry(double width, double height, InsertionLineAlignment alignment,
                                                          double leftInset);

// The line a row shows while a drop would place the dragged item above or below it: laid over the whole row, drawn
// past the row's edge, and never taking the pointer (put it in an overlay as a pass-through child).
class InsertionLine : public Gtk::DrawingArea {
 public:
  InsertionLine();

  // `leftInset`: the list's handle lane, which the line starts past.
  void bind(InsertionLineAlignment alignment, double leftInset, Color color);
  [[nodiscard]] InsertionLineAlignment alignment() const { return alignment_; }
  [[nodiscard]] double leftInset() const { return leftInset_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  InsertionLineAlignment alignment_ = InsertionLineAlignment::top;
  double leftInset_ = 0;
  Color color_;
};

struct DropBadgeLook {
  std::string label;
  Color background;
  Color foreground;
  int iconSize = 12;
  // In pixels; none takes the theme's small label size.
  std::optional<double> fontSize;
  int paddingX = 8;
  int paddingY = 3;
};

// The pill a row shows while a drop would make the dragged item its child: the sub-level arrow and the label in
// semibold text of the foreground colour on the background colour. Named "drop_badge".
class DropBadge : public DecoratedBox {
 public:
  DropBadge();

  void bind(const DropBadgeLook& look);
  [[nodiscard]] std::string text() const { return text_.get_text(); }

 private:
  Gtk::Box row_;
  Gtk::Label icon_;
  Gtk::Label text_;
};

}  // namespace tessarel
