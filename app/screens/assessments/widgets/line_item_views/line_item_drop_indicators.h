#pragma once

#include <gtkmm/drawingarea.h>

#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "shared/src/theme/color.h"

namespace tessarel {

enum class LineItemInsertionAlignment { top, bottom };

// Where the insertion line draws over a row of `width` × `height`: a 9 px circle at the left inset, then a 3 px bar
// to 8 px before the right edge, both centred on the row's top edge (1.5 px outside it) or on its bottom edge.
struct LineItemInsertionLineGeometry {
  double circleCenterX = 0;
  double circleCenterY = 0;
  double circleRadius = 4.5;
  double barX = 0;
  double barY = 0;
  double barWidth = 0;
  double barHeight = 3;
};
[[nodiscard]] LineItemInsertionLineGeometry insertionLineGeometry(double width, double height,
                                                                  LineItemInsertionAlignment alignment,
                                                                  double leftInset);

// The line a row shows while a drop would place the group above or below it: laid over the whole row, drawn in the
// primary colour past the row's edge, and never taking the pointer (put it in an overlay as a pass-through child).
class LineItemInsertionLine : public Gtk::DrawingArea {
 public:
  LineItemInsertionLine();

  void bind(LineItemInsertionAlignment alignment, double leftInset, Color color);
  [[nodiscard]] LineItemInsertionAlignment alignment() const { return alignment_; }
  [[nodiscard]] double leftInset() const { return leftInset_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  LineItemInsertionAlignment alignment_ = LineItemInsertionAlignment::top;
  double leftInset_ = 0;
  Color color_;
};

// The pill a row shows while a drop would make the group its children: a 12 px icon and the label ("make subitem")
// in semibold small text of the foreground colour on the background colour.
class LineItemDropBadge : public LineItemChip {
 public:
  LineItemDropBadge();

  void bind(const std::string& label, Color background, Color foreground);
};

}  // namespace tessarel
